#include "ui/NavigationBar.h"

#include "ui/Font.h"
#include "ui/Utf8.h"

#include <algorithm>

namespace tamril::ui {

namespace {

constexpr float kButtonHeight = 30;
constexpr float kButtonMargin = 5;
constexpr float kButtonPadding = 10;
constexpr float kBackArrow = 9; // the pointed end of the back button
constexpr std::uint8_t kDimmed = 110;

const Font& buttonFont()
{
    static const Font font { "Helvetica-Bold", 12 };
    return font;
}

float buttonWidth(const std::string& title, bool back)
{
    const float text = FontMetrics::current().width(title, buttonFont());
    return std::clamp(text + 2 * kButtonPadding + (back ? kBackArrow : 0), 44.0f, 120.0f);
}

// Cut at the end with an ellipsis, as a label does, so a long title never runs under a button.
std::string fitted(const std::string& text, const Font& font, float width)
{
    const FontMetrics& metrics = FontMetrics::current();
    if (metrics.width(text, font) <= width)
        return text;
    std::string cut = text;
    while (!cut.empty()) {
        cut.resize(utf8::previousBoundary(cut, cut.size()));
        if (metrics.width(cut + "…", font) <= width)
            return cut + "…";
    }
    return {};
}

struct ButtonLook {
    Color fill;
    Color pressed;
    Color border;
};

ButtonLook lookFor(BarStyle bar, BarButtonStyle style)
{
    if (style == BarButtonStyle::Done)
        return { { 40, 98, 210, 255 }, { 25, 66, 150, 255 }, { 18, 48, 120, 255 } };
    if (bar == BarStyle::Black)
        return { { 52, 52, 52, 255 }, { 20, 20, 20, 255 }, { 12, 12, 12, 255 } };
    return { { 92, 118, 156, 255 }, { 62, 84, 118, 255 }, { 56, 76, 108, 255 } };
}

Color dim(Color color, bool enabled)
{
    return enabled ? color : color.withAlpha(static_cast<std::uint8_t>(color.a * kDimmed / 255));
}

void paintButton(Painter& painter, const Rect& frame, const std::string& title, ButtonLook look,
    bool enabled, bool pressed, bool back)
{
    const Color fill = dim(pressed ? look.pressed : look.fill, enabled);
    const Color border = dim(look.border, enabled);
    Rect body = frame;
    if (back) {
        // The arrow end: a triangle filled line by line, then the rounded body beside it.
        const float mid = frame.y + frame.height / 2;
        for (float dx = 0; dx <= kBackArrow + 1; dx += 1) {
            const float half = frame.height / 2 * dx / kBackArrow;
            painter.drawLine({ frame.x + dx, mid - std::min(half, frame.height / 2 - 1) },
                { frame.x + dx, mid + std::min(half, frame.height / 2 - 1) }, fill, 1.2f);
        }
        painter.drawLine({ frame.x, mid }, { frame.x + kBackArrow, frame.y }, border, 1);
        painter.drawLine({ frame.x, mid }, { frame.x + kBackArrow, frame.maxY() }, border, 1);
        body = { frame.x + kBackArrow, frame.y, frame.width - kBackArrow, frame.height };
    }
    painter.fillRoundedRect(body, 5, fill);
    painter.strokeRoundedRect(body, 5, border, 1);
    const Rect text = (back ? body : frame).inset(4, 0);
    painter.drawText(text, fitted(title, buttonFont(), text.width), buttonFont(), dim(Color::white(), enabled), TextAlignment::Center,
        { Color { 0, 0, 0, 120 }, { 0, -1 } });
}

}

NavigationBar::NavigationBar(Rect frame)
    : View(frame)
{
}

void NavigationBar::setBarStyle(BarStyle style)
{
    if (m_barStyle == style)
        return;
    m_barStyle = style;
    setNeedsDisplay();
}

void NavigationBar::show(NavigationItem* item, std::string backTitle)
{
    m_item = item;
    m_backTitle = std::move(backTitle);
    m_pressed = 0;
    setNeedsDisplay();
}

Rect NavigationBar::leftButtonFrame() const
{
    if (m_item && m_item->leftBarButtonItem())
        return { kButtonMargin, (frame().height - kButtonHeight) / 2,
            buttonWidth(m_item->leftBarButtonItem()->title(), false), kButtonHeight };
    if (!m_backTitle.empty())
        return { kButtonMargin, (frame().height - kButtonHeight) / 2, buttonWidth(m_backTitle, true), kButtonHeight };
    return {};
}

Rect NavigationBar::rightButtonFrame() const
{
    if (!m_item || !m_item->rightBarButtonItem())
        return {};
    const float width = buttonWidth(m_item->rightBarButtonItem()->title(), false);
    return { frame().width - kButtonMargin - width, (frame().height - kButtonHeight) / 2, width, kButtonHeight };
}

bool NavigationBar::touchBegan(const Touch& touch)
{
    m_pressed = 0;
    const bool leftEnabled = m_item && m_item->leftBarButtonItem() ? m_item->leftBarButtonItem()->isEnabled() : true;
    const bool rightEnabled = m_item && m_item->rightBarButtonItem() && m_item->rightBarButtonItem()->isEnabled();
    if (leftButtonFrame().contains(touch.location) && leftEnabled)
        m_pressed = -1;
    else if (rightButtonFrame().contains(touch.location) && rightEnabled)
        m_pressed = 1;
    setNeedsDisplay();
    return true; // the bar is never see-through to touches
}

void NavigationBar::touchEnded(const Touch& touch)
{
    const int pressed = m_pressed;
    m_pressed = 0;
    setNeedsDisplay();
    if (pressed == -1 && leftButtonFrame().contains(touch.location))
        press(-1);
    else if (pressed == 1 && rightButtonFrame().contains(touch.location))
        press(1);
}

void NavigationBar::press(int side)
{
    if (side < 0) {
        if (m_item && m_item->leftBarButtonItem())
            m_item->leftBarButtonItem()->trigger();
        else if (onBack) {
            auto back = onBack;
            back();
        }
    } else if (m_item && m_item->rightBarButtonItem()) {
        m_item->rightBarButtonItem()->trigger();
    }
}

std::vector<int> NavigationBar::shownButtons() const
{
    std::vector<int> sides;
    if (m_item && m_item->rightBarButtonItem() && m_item->rightBarButtonItem()->isEnabled())
        sides.push_back(1);
    const bool leftEnabled = m_item && m_item->leftBarButtonItem() ? m_item->leftBarButtonItem()->isEnabled() : true;
    if (leftButtonFrame().width > 0 && leftEnabled)
        sides.push_back(-1);
    return sides;
}

Rect NavigationBar::focusRect(int stop) const
{
    const auto sides = shownButtons();
    if (stop < 0 || stop >= static_cast<int>(sides.size()))
        return {};
    return sides[static_cast<size_t>(stop)] < 0 ? leftButtonFrame() : rightButtonFrame();
}

bool NavigationBar::focusKey(int stop, Key key)
{
    const auto sides = shownButtons();
    if ((key != Key::Return && key != Key::Space) || stop < 0 || stop >= static_cast<int>(sides.size()))
        return false;
    press(sides[static_cast<size_t>(stop)]);
    return true;
}

std::vector<int> NavigationBar::presentButtons() const
{
    std::vector<int> sides;
    if (m_item && m_item->rightBarButtonItem())
        sides.push_back(1);
    if (leftButtonFrame().width > 0)
        sides.push_back(-1);
    return sides;
}

bool NavigationBar::hasTitlePart() const { return m_item && !m_item->title().empty(); }

int NavigationBar::accessibleParts() const { return static_cast<int>(presentButtons().size()) + (hasTitlePart() ? 1 : 0); }

int NavigationBar::accessiblePartOfStop(int stop) const
{
    const auto shown = shownButtons();
    if (stop < 0 || stop >= static_cast<int>(shown.size()))
        return -1;
    const auto present = presentButtons();
    const auto at = std::find(present.begin(), present.end(), shown[static_cast<size_t>(stop)]) - present.begin();
    return static_cast<int>(at) + (hasTitlePart() ? 1 : 0);
}

bool NavigationBar::accessibleAction(int part, AccessibleAction action)
{
    const auto present = presentButtons();
    const int button = part - (hasTitlePart() ? 1 : 0);
    if (action != AccessibleAction::Press || button < 0 || button >= static_cast<int>(present.size()))
        return false;
    const auto shown = shownButtons();
    const auto stop = std::find(shown.begin(), shown.end(), present[static_cast<size_t>(button)]);
    return stop != shown.end() && focusKey(static_cast<int>(stop - shown.begin()), Key::Return);
}

AccessibleInfo NavigationBar::accessiblePart(int part) const
{
    AccessibleInfo info;
    if (hasTitlePart() && part == 0) {
        info.role = AccessibleRole::Label;
        info.name = m_item->title();
        info.frame = bounds();
        return info;
    }
    const auto sides = presentButtons();
    const int button = part - (hasTitlePart() ? 1 : 0);
    if (button < 0 || button >= static_cast<int>(sides.size()))
        return info;
    info.role = AccessibleRole::Button;
    const bool left = sides[static_cast<size_t>(button)] < 0;
    const BarButtonItem* item = m_item ? (left ? m_item->leftBarButtonItem() : m_item->rightBarButtonItem()) : nullptr;
    info.name = item ? item->title() : m_backTitle;
    info.disabled = item && !item->isEnabled();
    info.frame = left ? leftButtonFrame() : rightButtonFrame();
    return info;
}

void NavigationBar::touchCancelled()
{
    m_pressed = 0;
    setNeedsDisplay();
}

void NavigationBar::paint(Painter& painter) const
{
    const Rect area = bounds();
    if (m_barStyle == BarStyle::Black) {
        painter.fillGradient(area, { 66, 66, 66, 255 }, { 8, 8, 8, 255 });
        painter.drawLine({ 0, 0.5f }, { area.width, 0.5f }, { 100, 100, 100, 255 }, 1);
    } else {
        painter.fillGradient(area, { 178, 191, 208, 255 }, { 110, 133, 164, 255 });
        painter.drawLine({ 0, 0.5f }, { area.width, 0.5f }, { 210, 218, 228, 255 }, 1);
    }
    painter.drawLine({ 0, area.height - 0.5f }, { area.width, area.height - 0.5f }, { 0, 0, 0, 255 }, 1);

    const Rect left = leftButtonFrame();
    const Rect right = rightButtonFrame();
    if (m_item && m_item->leftBarButtonItem()) {
        const BarButtonItem& item = *m_item->leftBarButtonItem();
        paintButton(painter, left, item.title(), lookFor(m_barStyle, item.style()), item.isEnabled(), m_pressed == -1, false);
    } else if (!m_backTitle.empty()) {
        paintButton(painter, left, m_backTitle, lookFor(m_barStyle, BarButtonStyle::Bordered), true, m_pressed == -1, true);
    }
    if (m_item && m_item->rightBarButtonItem()) {
        const BarButtonItem& item = *m_item->rightBarButtonItem();
        paintButton(painter, right, item.title(), lookFor(m_barStyle, item.style()), item.isEnabled(), m_pressed == 1, false);
    }

    if (m_item && !m_item->title().empty()) {
        // Centred on the bar when it fits between the buttons, else centred in the room left.
        const Font font { "Helvetica-Bold", 20 };
        const float from = left.width > 0 ? left.maxX() + 6 : kButtonMargin;
        const float to = right.width > 0 ? right.x - 6 : area.width - kButtonMargin;
        const float width = FontMetrics::current().width(m_item->title(), font);
        Rect title { (area.width - width) / 2, 0, width, area.height };
        if (title.x < from || title.maxX() > to)
            title = { from, 0, std::max(0.0f, to - from), area.height };
        painter.drawText(title, fitted(m_item->title(), font, title.width), font, Color::white(), TextAlignment::Center,
            { Color { 0, 0, 0, 160 }, { 0, -1 } });
    }
}

std::string NavigationBar::describe() const
{
    std::string text = m_barStyle == BarStyle::Black ? "black" : "default";
    auto button = [](const BarButtonItem& item) {
        std::string out = "\"" + item.title() + "\"";
        if (item.style() == BarButtonStyle::Done)
            out += " done";
        if (!item.isEnabled())
            out += " disabled";
        return out;
    };
    if (m_item && !m_item->title().empty())
        text += " title=\"" + m_item->title() + "\"";
    if (m_item && m_item->leftBarButtonItem())
        text += " left=" + button(*m_item->leftBarButtonItem());
    else if (!m_backTitle.empty())
        text += " back=\"" + m_backTitle + "\"";
    if (m_item && m_item->rightBarButtonItem())
        text += " right=" + button(*m_item->rightBarButtonItem());
    return text;
}

}
