#include "ui/TextField.h"
#include "ui/Utf8.h"

#include <algorithm>

namespace tamril::ui {

namespace {

const Color placeholderColor { 179, 179, 179, 255 };
const Color caretColor { 66, 107, 242, 255 };
constexpr float caretWidth = 2;

// Where the caret stands: after the text's last character, which for right-to-left text lies
// on its visual left.
float caretX(std::string_view text, float textWidth, float boxWidth, TextAlignment alignment)
{
    float left = alignment == TextAlignment::Left ? 0.f
        : alignment == TextAlignment::Right       ? boxWidth - textWidth
                                                  : (boxWidth - textWidth) / 2;
    float x = utf8::startsRightToLeft(text) ? left - caretWidth : left + textWidth;
    if (text.empty())
        x = alignment == TextAlignment::Right ? boxWidth - caretWidth : alignment == TextAlignment::Left ? 0.f : boxWidth / 2;
    return std::clamp(x, 0.f, std::max(0.f, boxWidth - caretWidth));
}

}

TextField::TextField(Rect frame)
    : TextInput(frame)
{
}

void TextField::setText(std::string text)
{
    if (m_text == text)
        return;
    m_text = std::move(text);
    setNeedsDisplay();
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
    if (!m_adjustsFontSize || m_text.empty())
        return m_font;
    return FontMetrics::current().shrunkToFit(m_text, m_font, frame().width - caretWidth, m_minimumFontSize);
}

void TextField::insertText(std::string_view text)
{
    if (text.empty())
        return;
    m_text += text;
    setNeedsDisplay();
}

void TextField::deleteBackward()
{
    if (m_text.empty())
        return;
    m_text.erase(utf8::previousBoundary(m_text, m_text.size()));
    setNeedsDisplay();
}

void TextField::returnKey()
{
    if (m_delegate)
        m_delegate->textFieldShouldReturn(*this);
}

bool TextField::touchBegan(const Touch&) { return isEnabled(); }

void TextField::touchEnded(const Touch& touch)
{
    if (bounds().inset(-10, -10).contains(touch.location))
        becomeFirstResponder();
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
    Font font = displayedFont();
    if (m_text.empty()) {
        if (!m_placeholder.empty())
            painter.drawText(box, m_placeholder, m_font, placeholderColor, m_alignment);
    } else {
        painter.drawText(box, m_text, font, m_textColor, m_alignment);
    }
    if (isFirstResponder()) {
        float lineHeight = FontMetrics::current().lineHeight(font);
        float height = std::min(box.height, lineHeight);
        float x = caretX(m_text, FontMetrics::current().width(m_text, font), box.width, m_alignment);
        painter.fillRect({ x, (box.height - height) / 2, caretWidth, height }, caretColor);
    }
}

std::string TextField::describe() const
{
    std::string text = m_text.empty() ? "placeholder \"" + m_placeholder + "\"" : "\"" + m_text + "\"";
    Font font = displayedFont();
    if (font.size != m_font.size)
        text += " size " + formatPoints(font.size);
    if (isFirstResponder())
        text += " editing";
    if (!isEnabled())
        text += " disabled";
    return text;
}

}
