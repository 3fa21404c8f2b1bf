/*
 * Shows a string as wrapped text in one font, colour and alignment. Each setter stores and
 * repaints only when the value differs, and paint() hands the wrapping to the painter.
 */
#include "ui/views/TextView.h"
#include "ui/text/Utf8.h"

namespace tamril::ui {

TextView::TextView(Rect frame)
    : View(frame)
{
}

void TextView::setText(std::string text)
{
    if (m_text == text)
        return;
    m_text = std::move(text);
    setNeedsDisplay();
}

void TextView::setFont(Font font)
{
    if (m_font == font)
        return;
    m_font = std::move(font);
    setNeedsDisplay();
}

void TextView::setTextColor(Color color)
{
    if (m_textColor == color)
        return;
    m_textColor = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment)
{
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    setNeedsDisplay();
}

void TextView::paint(Painter& painter) const
{
    if (m_text.empty())
        return;
    // The platform's text view keeps its text 8 points off the edges.
    painter.drawWrappedText(bounds().inset(8, 8), m_text, m_font, m_textColor, m_alignment);
}

std::string TextView::describe() const
{
    std::string_view text = m_text;
    // Cuts after at most 24 steps of nextBoundary(), not 24 bytes, so a multi-byte character is
    // not split. A text of 30 such steps shows 24 and an ellipsis; one of exactly 24 is shown
    // whole.
    size_t end = 0;
    for (int i = 0; i < 24 && end < text.size(); ++i)
        end = utf8::nextBoundary(text, end);
    std::string shown(text.substr(0, end));
    if (end < text.size())
        shown += "…";
    return "\"" + shown + "\"" + (m_editable ? " editable" : "");
}

AccessibleInfo TextView::accessibleInfo() const { return textElement(accessibilityLabel(), m_text, bounds()); }

}
