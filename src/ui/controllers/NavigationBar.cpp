#include "ui/controllers/NavigationBar.h"

#include "ui/graphics/Font.h"
#include "ui/graphics/Style.h"
#include "ui/text/Utf8.h"

#include <algorithm>

namespace tamril::ui {

namespace {

const Style& style() { return Style::current(); }

const Font& buttonFont()
{
    static const Font font { "Helvetica-Bold", 12 };
    return font;
}

float buttonWidth(const std::string& title, bool back)
{
    const float text = FontMetrics::current().width(title, buttonFont());
    return std::clamp(text + 2 * style().barButtonPadding + (back ? style().backArrow : 0), 44.0f, 120.0f);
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
    StyleColor fill;
    StyleColor pressed;
    StyleColor border;
};

ButtonLook lookFor(BarStyle bar, BarButtonStyle button)
{
    using S = StyleColor;
    if (button == BarButtonStyle::Done)
        return { S::DoneButton, S::DoneButtonPressed, S::DoneButtonBorder };
    if (bar == BarStyle::Black)
        return { S::BlackBarButton, S::BlackBarButtonPressed, S::BlackBarButtonBorder };
    return { S::BarButton, S::BarButtonPressed, S::BarButtonBorder };
}

Color dim(StyleColor role, bool enabled) { return Color::of(role, enabled ? 255 : style().disabledAlpha); }

// A back button points the way back: to the left, or to the right on a bar read right to left.
enum class Arrow { None, Left, Right };

void paintButton(Painter& painter, const Rect& frame, const std::string& title, ButtonLook look,
    bool enabled, bool pressed, Arrow arrow)
{
    const Color fill = dim(pressed ? look.pressed : look.fill, enabled);
    const Color border = dim(look.border, enabled);
    const float point = style().backArrow;
    Rect body = frame;
    if (arrow != Arrow::None) {
        // The arrow end: a triangle filled line by line, then the rounded body beside it.
        const bool right = arrow == Arrow::Right;
        const float tip = right ? frame.maxX() : frame.x;
        const float toward = right ? -1.0f : 1.0f;
        const float mid = frame.y + frame.height / 2;
        for (float dx = 0; dx <= point + 1; dx += 1) {
            const float half = frame.height / 2 * dx / point;
            painter.drawLine({ tip + toward * dx, mid - std::min(half, frame.height / 2 - 1) },
                { tip + toward * dx, mid + std::min(half, frame.height / 2 - 1) }, fill, 1.2f);
        }
        painter.drawLine({ tip, mid }, { tip + toward * point, frame.y }, border, 1);
        painter.drawLine({ tip, mid }, { tip + toward * point, frame.maxY() }, border, 1);
        body = { right ? frame.x : frame.x + point, frame.y, frame.width - point, frame.height };
    }
    painter.fillRoundedRect(body, style().barButtonRadius, fill);
    painter.strokeRoundedRect(body, style().barButtonRadius, border, 1);
    const Rect text = (arrow != Arrow::None ? body : frame).inset(4, 0);
    painter.drawText(text, fitted(title, buttonFont(), text.width), buttonFont(), dim(StyleColor::BarButtonTitle, enabled),
        TextAlignment::Center, { Color::of(StyleColor::BarButtonTitleShadow), { 0, -1 } });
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
    const Style& s = style();
    const float y = (frame().height - s.barButtonHeight) / 2;
    if (m_item && m_item->leftBarButtonItem())
        return mirrored({ s.barButtonMargin, y, buttonWidth(m_item->leftBarButtonItem()->title(), false), s.barButtonHeight });
    if (!m_backTitle.empty())
        return mirrored({ s.barButtonMargin, y, buttonWidth(m_backTitle, true), s.barButtonHeight });
    return {};
}

Rect NavigationBar::rightButtonFrame() const
{
    if (!m_item || !m_item->rightBarButtonItem())
        return {};
    const Style& s = style();
    const float width = buttonWidth(m_item->rightBarButtonItem()->title(), false);
    return mirrored({ frame().width - s.barButtonMargin - width, (frame().height - s.barButtonHeight) / 2, width, s.barButtonHeight });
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
    if (isRightToLeft()) // the left item stands on the right
        std::reverse(sides.begin(), sides.end());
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
    if (isRightToLeft())
        std::reverse(sides.begin(), sides.end());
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
    using S = StyleColor;
    const bool black = m_barStyle == BarStyle::Black;
    painter.fillGradient(area, Color::of(black ? S::BlackBarTop : S::BarTop), Color::of(black ? S::BlackBarBottom : S::BarBottom));
    painter.drawLine({ 0, 0.5f }, { area.width, 0.5f }, Color::of(black ? S::BlackBarHighlight : S::BarHighlight), 1);
    painter.drawLine({ 0, area.height - 0.5f }, { area.width, area.height - 0.5f }, Color::of(S::BarBottomLine), 1);

    const Rect left = leftButtonFrame();
    const Rect right = rightButtonFrame();
    if (m_item && m_item->leftBarButtonItem()) {
        const BarButtonItem& item = *m_item->leftBarButtonItem();
        paintButton(painter, left, item.title(), lookFor(m_barStyle, item.style()), item.isEnabled(), m_pressed == -1, Arrow::None);
    } else if (!m_backTitle.empty()) {
        paintButton(painter, left, m_backTitle, lookFor(m_barStyle, BarButtonStyle::Bordered), true, m_pressed == -1,
            isRightToLeft() ? Arrow::Right : Arrow::Left);
    }
    if (m_item && m_item->rightBarButtonItem()) {
        const BarButtonItem& item = *m_item->rightBarButtonItem();
        paintButton(painter, right, item.title(), lookFor(m_barStyle, item.style()), item.isEnabled(), m_pressed == 1, Arrow::None);
    }

    if (m_item && !m_item->title().empty()) {
        // Centred on the bar when it fits between the buttons, else centred in the room left.
        const Font font { "Helvetica-Bold", 20 };
        // Between the buttons, whichever side each stands on.
        const Rect& leftmost = isRightToLeft() ? right : left;
        const Rect& rightmost = isRightToLeft() ? left : right;
        const float from = leftmost.width > 0 ? leftmost.maxX() + 6 : style().barButtonMargin;
        const float to = rightmost.width > 0 ? rightmost.x - 6 : area.width - style().barButtonMargin;
        const float width = FontMetrics::current().width(m_item->title(), font);
        Rect title { (area.width - width) / 2, 0, width, area.height };
        if (title.x < from || title.maxX() > to)
            title = { from, 0, std::max(0.0f, to - from), area.height };
        painter.drawText(title, fitted(m_item->title(), font, title.width), font, Color::of(StyleColor::BarTitle),
            TextAlignment::Center, { Color::of(StyleColor::BarTitleShadow), { 0, -1 } });
    }
}

std::string NavigationBar::describe() const
{
    std::string text = m_barStyle == BarStyle::Black ? "black" : "default";
    auto button = [](const BarButtonItem& item, const Rect& frame) {
        std::string out = "\"" + item.title() + "\"";
        if (item.style() == BarButtonStyle::Done)
            out += " done";
        if (!item.isEnabled())
            out += " disabled";
        out += " " + toString(frame);
        return out;
    };
    if (m_item && !m_item->title().empty())
        text += " title=\"" + m_item->title() + "\"";
    if (m_item && m_item->leftBarButtonItem())
        text += " left=" + button(*m_item->leftBarButtonItem(), leftButtonFrame());
    else if (!m_backTitle.empty())
        text += " back=\"" + m_backTitle + "\" " + toString(leftButtonFrame()) + (isRightToLeft() ? " pointing right" : "");
    if (m_item && m_item->rightBarButtonItem())
        text += " right=" + button(*m_item->rightBarButtonItem(), rightButtonFrame());
    return text;
}

}
