/*
 * Shows a modal alert by putting a copy of itself on the key window's overlay, and lays out and
 * draws the panel and its buttons. Layout starts from panelFrame: buttonFrame stacks the buttons
 * up from its bottom edge, and painting, touch, focus and accessibility take their positions from
 * these two. A tap or a key ends in pressButton, which closes the alert and then reports the
 * index. Buttons go by index (0 is cancel) or by stop (top to bottom), so convert with
 * buttonAtStop and stopOfButton.
 */
#include "ui/views/AlertView.h"

#include "ui/graphics/Font.h"
#include "ui/graphics/Style.h"
#include "ui/platform/Application.h"
#include "ui/platform/RunLoop.h"
#include "ui/views/Window.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace tamril::ui {

namespace {

constexpr float kPanelWidth = 284;
constexpr float kPadding = 16;
constexpr float kButtonHeight = 43;
constexpr float kButtonGap = 8;

const Font& titleFont()
{
    static const Font font { "Helvetica-Bold", 18 };
    return font;
}

const Font& messageFont()
{
    static const Font font { "Helvetica", 16 };
    return font;
}

// Greedy word wrap under the current metrics, as the painter's wrapped text does it.
int lineCount(const std::string& text, float width)
{
    if (text.empty())
        return 0;
    const FontMetrics& metrics = FontMetrics::current();
    int lines = 0;
    size_t paragraphStart = 0;
    // Each newline starts a paragraph that takes at least one line, even when empty: "a", an empty
    // line and "b" count 3. After the last paragraph the start is one past the size, which ends
    // the loop.
    while (paragraphStart <= text.size()) {
        size_t paragraphEnd = text.find('\n', paragraphStart);
        if (paragraphEnd == std::string::npos)
            paragraphEnd = text.size();
        const std::string paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);
        ++lines;
        std::string line;
        size_t wordStart = 0;
        while (wordStart < paragraph.size()) {
            size_t wordEnd = paragraph.find(' ', wordStart);
            if (wordEnd == std::string::npos)
                wordEnd = paragraph.size();
            const std::string word = paragraph.substr(wordStart, wordEnd - wordStart);
            const std::string candidate = line.empty() ? word : line + " " + word;
            // A word wider than the limit keeps a line to itself and is not split; without the
            // empty-line test it would count an extra line before it.
            if (!line.empty() && metrics.width(candidate, messageFont()) > width) {
                ++lines;
                line = word;
            } else {
                line = candidate;
            }
            wordStart = wordEnd + 1;
        }
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}

}

const Font& otherButtonFont()
{
    static const Font font { "Helvetica", 18 };
    return font;
}

AlertView::AlertView(std::string title, std::string message, std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : View(Rect { 0, 0, 320, 460 })
    , m_title(std::move(title))
    , m_message(std::move(message))
    , m_cancelButtonTitle(std::move(cancelButtonTitle))
    , m_otherButtonTitles(std::move(otherButtonTitles))
{
}

const std::string& AlertView::buttonTitle(int index) const
{
    if (index > 0 && static_cast<size_t>(index) <= m_otherButtonTitles.size())
        return m_otherButtonTitles[static_cast<size_t>(index - 1)];
    return m_cancelButtonTitle;
}

// The height is the sum of what paint draws, so a gap changed here must change there too. With one
// button, the part below the message takes 16 + 43 + 14 = 73 points; each further button adds 43 +
// 8 = 51.
Rect AlertView::panelFrame() const
{
    const FontMetrics& metrics = FontMetrics::current();
    const float textWidth = kPanelWidth - 2 * kPadding;
    float height = kPadding;
    if (!m_title.empty())
        height += metrics.lineHeight(titleFont()) + 6;
    height += static_cast<float>(lineCount(m_message, textWidth)) * metrics.lineHeight(messageFont());
    height += kPadding + kButtonHeight + kPadding - 2;
    height += static_cast<float>(numberOfButtons() - 1) * (kButtonHeight + kButtonGap);
    const Rect area = bounds();
    // In a view 460 high the panel stops at 440 and starts at y 10. A longer message then gets
    // less room, while the buttons keep their size.
    height = std::min(height, area.height - 20);
    return { (area.width - kPanelWidth) / 2, std::max(10.0f, (area.height - height) / 2), kPanelWidth, height };
}

Rect AlertView::buttonFrame(int index) const
{
    const Rect panel = panelFrame();
    // Counts the buttons beneath this one. With three, cancel is stop 2 and has none below; button
    // 1 is stop 0 and sits 2 × 51 = 102 points higher.
    const float below = static_cast<float>(numberOfButtons() - 1 - stopOfButton(index)) * (kButtonHeight + kButtonGap);
    return { panel.x + 11, panel.maxY() - kPadding + 2 - kButtonHeight - below, panel.width - 22, kButtonHeight };
}

int AlertView::buttonAt(Point point) const
{
    for (int i = 0; i < numberOfButtons(); ++i)
        if (buttonFrame(i).contains(point))
            return i;
    return -1;
}

void AlertView::pressButton(int index)
{
    if (index < 0 || index >= numberOfButtons())
        return;
    // Taken out first, so the handler runs once and no longer depends on this object, which
    // dismiss hands over for destruction.
    auto clicked = std::move(m_clicked);
    m_clicked = nullptr;
    dismiss();
    if (clicked)
        clicked(index);
}

void AlertView::show()
{
    if (superview())
        return;
    Window* window = Application::shared().keyWindow();
    if (!window)
        return;
    // The window keeps a copy of its own, so the caller may let this one go at once.
    auto shown = std::make_unique<AlertView>(m_title, m_message, m_cancelButtonTitle, m_otherButtonTitles);
    shown->m_dismissed = m_dismissed;
    shown->setFrame({ 0, 0, window->frame().width, window->frame().height });
    shown->m_clicked = std::move(m_clicked);
    m_clicked = nullptr;
    m_shown = &window->overlayView().add(std::move(shown));
    // Follows add, which gives m_shown. The default button is index 1 when there are others, else
    // 0; either way it is stop 0.
    window->focusChain().focusAlert({ m_shown, m_shown->stopOfButton(m_shown->defaultButtonIndex()) });
}

void AlertView::dismiss()
{
    if (superview()) {
        // Emptied before the call, so a dismiss() made from inside the handler does not run it
        // again.
        if (auto dismissed = std::exchange(m_dismissed, {}))
            dismissed();
        // Later, not now: this may be running its own touch handling.
        std::shared_ptr<View> self(removeFromSuperview().release());
        RunLoop::main().after(0, [self] {});
        return;
    }
    Window* window = Application::shared().keyWindow();
    if (!m_shown || !window)
        return;
    // The copy may already have closed by its own button, so m_shown is only compared with the
    // live subviews and used once found. The break matters, as dismiss takes the child out of the
    // list being looped over.
    for (auto& child : window->overlayView().subviews())
        if (child.get() == m_shown) {
            m_shown->dismiss();
            break;
        }
    m_shown = nullptr;
}

bool AlertView::touchBegan(const Touch& touch)
{
    m_pressed = buttonAt(touch.location);
    setNeedsDisplay();
    return true; // modal: a touch anywhere is the alert's
}

void AlertView::touchEnded(const Touch& touch)
{
    // Fires only if the finger lifts on the button it came down on; sliding from one to another
    // presses neither. The press state is cleared first, as pressButton closes the alert.
    const int pressed = m_pressed;
    m_pressed = -1;
    setNeedsDisplay();
    if (pressed >= 0 && buttonAt(touch.location) == pressed)
        pressButton(pressed);
}

void AlertView::touchCancelled()
{
    m_pressed = -1;
    setNeedsDisplay();
}

void AlertView::paint(Painter& painter) const
{
    painter.fillRect(bounds(), Color::of(StyleColor::AlertDim));
    const Rect panel = panelFrame();
    const Style& style = Style::current();
    painter.fillRoundedRect(panel, style.alertRadius, Color::of(StyleColor::AlertPanel));
    painter.save();
    painter.clip(panel, style.alertRadius);
    painter.fillGradient({ panel.x, panel.y, panel.width, 30 }, Color::of(StyleColor::AlertShineTop), Color::of(StyleColor::AlertShineBottom));
    painter.restore();
    painter.strokeRoundedRect(panel, style.alertRadius, Color::of(StyleColor::AlertBorder), 2);

    const FontMetrics& metrics = FontMetrics::current();
    float y = panel.y + kPadding;
    const float textWidth = panel.width - 2 * kPadding;
    if (!m_title.empty()) {
        const float height = metrics.lineHeight(titleFont());
        painter.drawText({ panel.x + kPadding, y, textWidth, height }, m_title, titleFont(), Color::of(StyleColor::AlertText),
            TextAlignment::Center, { Color::of(StyleColor::AlertTextShadow), { 0, -1 } });
        y += height + 6;
    }
    // The message gets the space between the title and the top button, less the padding. When the
    // panel is not cut to fit, that is just the counted lines' height, plus 4 points to spare.
    const Rect top = buttonFrame(buttonAtStop(0));
    painter.drawWrappedText({ panel.x + kPadding, y, textWidth, top.y - kPadding - y + 4 }, m_message,
        messageFont(), Color::of(StyleColor::AlertText), TextAlignment::Center);

    // The default button stands out, as Return presses it.
    for (int i = 0; i < numberOfButtons(); ++i) {
        const Rect button = buttonFrame(i);
        const bool isDefault = i == defaultButtonIndex();
        const StyleColor fill = m_pressed == i ? StyleColor::AlertButtonPressed
            : isDefault                        ? StyleColor::AlertButtonDefault
                                               : StyleColor::AlertButton;
        painter.fillRoundedRect(button, style.alertButtonRadius, Color::of(fill));
        painter.strokeRoundedRect(button, style.alertButtonRadius, Color::of(StyleColor::AlertButtonBorder), 1);
        painter.drawText(button, buttonTitle(i), isDefault ? titleFont() : otherButtonFont(),
            Color::of(StyleColor::AlertText), TextAlignment::Center, { Color::of(StyleColor::AlertTextShadow), { 0, -1 } });
    }
}

std::string AlertView::describe() const
{
    std::string text;
    if (!m_title.empty())
        text += "title=\"" + m_title + "\" ";
    text += "message=\"" + m_message + "\" button=\"" + m_cancelButtonTitle + "\"";
    for (const auto& other : m_otherButtonTitles)
        text += " other=\"" + other + "\"";
    return text;
}

bool AlertView::focusKey(int stop, Key key)
{
    if (key == Key::Escape) {
        pressButton(0);
        return true;
    }
    if (key != Key::Return && key != Key::Space)
        return false;
    pressButton(buttonAtStop(stop));
    return true;
}

AccessibleInfo AlertView::accessibleInfo() const
{
    AccessibleInfo info;
    info.role = AccessibleRole::Alert;
    // Without a title the message becomes the name, and the description stays empty so that it
    // isn't given twice.
    info.name = m_title.empty() ? m_message : m_title;
    info.description = m_title.empty() ? std::string() : m_message;
    info.frame = panelFrame();
    return info;
}

// Parts are numbered like focus stops, so part 0 is the top button and the last is cancel.
AccessibleInfo AlertView::accessiblePart(int part) const
{
    AccessibleInfo info;
    info.role = AccessibleRole::Button;
    info.name = buttonTitle(buttonAtStop(part));
    info.frame = buttonFrame(buttonAtStop(part));
    return info;
}

}
