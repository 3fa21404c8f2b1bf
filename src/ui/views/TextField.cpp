/*
 * Configures and paints a one-line field on top of TextInput, whose editor holds the text, caret
 * and selection. The setters here compare before storing, so an unchanged value asks for no
 * repaint. displayedFont() serves both the painting here and, through textFont(), the base class's
 * measuring, which keeps caret and letters in step. Gaining or losing the keyboard repaints first
 * and then tells the delegate, if one is set.
 */
#include "ui/views/TextField.h"
#include "ui/graphics/Style.h"
#include "ui/text/Utf8.h"

#include <algorithm>

namespace tamril::ui {

namespace {

constexpr float caretWidth = 2;

}

TextField::TextField(Rect frame)
    : TextInput(frame)
{
}

void TextField::setPlaceholder(std::string placeholder)
{
    if (m_placeholder == placeholder)
        return;
    m_placeholder = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setTextColor(Color color)
{
    if (m_textColor == color)
        return;
    m_textColor = color;
    setNeedsDisplay();
}

void TextField::setFont(Font font)
{
    if (m_font == font)
        return;
    m_font = std::move(font);
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment)
{
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    setNeedsDisplay();
}

Font TextField::displayedFont() const
{
    if (!m_adjustsFontSize || text().empty())
        return m_font;
    // Worked out afresh on each call. The caret's 2 points come off the width: a field 100 wide
    // shrinks its text to fit 98.
    return FontMetrics::current().shrunkToFit(text(), m_font, frame().width - caretWidth, m_minimumFontSize);
}

void TextField::returnKey()
{
    if (m_delegate)
        m_delegate->textFieldShouldReturn(*this);
}

bool TextField::touchBegan(const Touch&) { return isEnabled(); }

void TextField::touchEnded(const Touch& touch)
{
    // A finger may slip a little off the field: the negative inset widens the box by 10 points on
    // each side.
    if (!bounds().inset(-10, -10).contains(touch.location))
        return;
    // Read before becomeFirstResponder() changes the answer: the tap that starts editing leaves
    // the caret where it was, and only later taps move it.
    const bool editing = isFirstResponder();
    if (becomeFirstResponder() && editing)
        placeCaret(touch.location);
}

void TextField::didBecomeFirstResponder()
{
    setNeedsDisplay();
    if (m_delegate)
        m_delegate->textFieldDidBeginEditing(*this);
}

void TextField::didResignFirstResponder()
{
    setNeedsDisplay();
    if (m_delegate)
        m_delegate->textFieldDidEndEditing(*this);
}

void TextField::paint(Painter& painter) const
{
    Rect box = bounds();
    // Text still being composed hides the hint too, though text() is empty until it is committed.
    if (text().empty() && editor().markedText().empty() && !m_placeholder.empty())
        painter.drawText(placeholderBox(box), m_placeholder, m_font, Color::of(StyleColor::Placeholder), m_alignment);
    // Capped at the box so that the top below never goes negative: a line of 20 in a box of 30
    // starts at 5.
    const float height = std::min(box.height, FontMetrics::current().lineHeight(displayedFont()));
    paintText(painter, m_textColor, (box.height - height) / 2, height);
}

std::string TextField::describe() const
{
    std::string text = this->text().empty() ? "placeholder \"" + m_placeholder + "\"" : "\"" + this->text() + "\"";
    // The size is printed only when fitting has shrunk the font.
    Font font = displayedFont();
    if (font.size != m_font.size)
        text += " size " + formatPoints(font.size);
    text += std::string(" ") + alignmentName(m_alignment);
    if (isFirstResponder())
        text += " editing";
    if (!isEnabled())
        text += " disabled";
    return text;
}

}
