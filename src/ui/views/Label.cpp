#include "ui/views/Label.h"
#include "ui/graphics/Style.h"
#include "ui/text/Utf8.h"

#include <vector>

namespace tamril::ui {

namespace {
constexpr std::string_view ellipsis = "…";
}

Label::Label(Rect frame, std::string text)
    : View(frame)
    , m_text(std::move(text))
{
    // As on the platform: a label lets touches through to what lies under it.
    setUserInteractionEnabled(false);
}

void Label::setText(std::string text)
{
    if (m_text == text)
        return;
    m_text = std::move(text);
    setNeedsDisplay();
}

void Label::setFont(Font font)
{
    if (m_font == font)
        return;
    m_font = std::move(font);
    setNeedsDisplay();
}

void Label::setTextColor(Color color)
{
    if (m_textColor == color)
        return;
    m_textColor = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    setNeedsDisplay();
}

void Label::setShadowColor(Color color)
{
    if (m_shadow.color == color)
        return;
    m_shadow.color = color;
    setNeedsDisplay();
}

void Label::setShadowOffset(Size offset)
{
    if (m_shadow.offset == offset)
        return;
    m_shadow.offset = offset;
    setNeedsDisplay();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    if (m_adjustsFontSize == adjusts)
        return;
    m_adjustsFontSize = adjusts;
    setNeedsDisplay();
}

void Label::setMinimumFontSize(float size)
{
    if (m_minimumFontSize == size)
        return;
    m_minimumFontSize = size;
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

Font Label::displayedFont() const
{
    if (!m_adjustsFontSize || m_text.empty())
        return m_font;
    return FontMetrics::current().shrunkToFit(m_text, m_font, frame().width, m_minimumFontSize);
}

namespace {

// The text in the font already chosen: shrinking the font measures too, and painting needs the
// font as well, so it is chosen once.
std::string fitted(const std::string& whole, const Font& font, float available)
{
    const FontMetrics& metrics = FontMetrics::current();
    if (metrics.width(whole, font) <= available)
        return whole;
    // The longest run of whole code points that leaves room for the ellipsis, found by halving:
    // measuring may mean shaping, and long texts in narrow labels are common in lists.
    std::string_view text = whole;
    std::vector<size_t> ends;
    for (size_t at = 0; at < text.size();) {
        at = utf8::nextBoundary(text, at);
        ends.push_back(at);
    }
    auto candidate = [&](size_t count) {
        std::string cut(text.substr(0, count ? ends[count - 1] : 0));
        while (!cut.empty() && cut.back() == ' ')
            cut.pop_back();
        return cut + std::string(ellipsis);
    };
    size_t low = 0, high = ends.size(); // candidate(low) is known to fit, or low is 0
    while (low < high) {
        size_t middle = (low + high + 1) / 2;
        if (metrics.width(candidate(middle), font) <= available)
            low = middle;
        else
            high = middle - 1;
    }
    return candidate(low);
}

}

std::string Label::displayedText() const { return fitted(m_text, displayedFont(), frame().width); }

void Label::paint(Painter& painter) const
{
    if (m_text.empty())
        return;
    const Font font = displayedFont();
    painter.drawText(bounds(), fitted(m_text, font, frame().width), font, m_highlighted ? Color::of(StyleColor::SelectedText) : m_textColor, m_alignment,
        m_highlighted ? TextShadow {} : m_shadow);
}

std::string Label::describe() const
{
    const Font font = displayedFont();
    return "\"" + fitted(m_text, font, frame().width) + "\" " + font.name + " " + formatPoints(font.size) + " " + alignmentName(m_alignment);
}

AccessibleInfo Label::accessibleInfo() const { return textElement(accessibilityLabel(), m_text, bounds()); }

}
