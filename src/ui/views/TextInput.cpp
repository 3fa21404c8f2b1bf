/*
 * Joins a TextEditor to the window's keyboard state and to the painter. Edits by the user go to
 * the editor, and when it reports a change of the text, changed() repaints and then calls
 * textDidChange(). The geometry rests on shownBox(): textLeft() places the string in it, and
 * clicks, caret, selection and underline are all measured from that left edge. A change to one of
 * these helpers therefore has to suit both drawing and hit testing.
 */
#include "ui/views/TextInput.h"
#include "ui/graphics/Style.h"
#include "ui/platform/Clipboard.h"
#include "ui/text/Utf8.h"
#include "ui/views/Window.h"

#include <algorithm>

namespace tamril::ui {

namespace {

constexpr float caretWidth = 2;

}

// False for an input that is in no window.
bool TextInput::isFirstResponder() const
{
    Window* w = window();
    return w && w->firstResponder() == this;
}

bool TextInput::becomeFirstResponder()
{
    Window* w = window();
    if (!w || isHidden())
        return false;
    if (w->firstResponder() != this)
        w->setFirstResponder(this);
    // Asked again instead of assumed: the hooks run by setFirstResponder() may have passed the
    // keyboard on.
    return isFirstResponder();
}

bool TextInput::resignFirstResponder()
{
    // Being first responder implies a window, so window() needs no check of its own. An input
    // without the keyboard changes nothing and still answers true.
    if (isFirstResponder())
        window()->setFirstResponder(nullptr);
    return true;
}

void TextInput::replaceText(std::string text)
{
    // Setting the same text again returns before the editor is touched, so the caret and selection
    // stay as they are.
    if (m_editor.text() == text)
        return;
    m_editor.setText(std::move(text));
    setNeedsDisplay();
}

void TextInput::changed()
{
    setNeedsDisplay();
    textDidChange();
}

void TextInput::insertText(std::string_view text)
{
    // Inserting ends a composition: the marked text is dropped before the final text goes in at
    // the caret.
    m_editor.setMarkedText({});
    if (m_editor.insert(text))
        changed();
}

void TextInput::deleteBackward()
{
    if (m_editor.deleteBackward())
        changed();
}

bool TextInput::editKey(Key key)
{
    switch (key) {
    case Key::Backspace:
        deleteBackward();
        return true;
    // Both deleting keys count as handled even when there was nothing to delete, so the caller
    // does not pass them on.
    case Key::Delete:
        if (m_editor.deleteForward())
            changed();
        return true;
    default:
        break;
    }
    // The flag gives the reading direction. Empty text has none, so right alignment stands in for
    // it, the same rule as in caretRect().
    if (!m_editor.caretKey(key, utf8::startsRightToLeft(text()) || (text().empty() && textEdge() == TextAlignment::Right)))
        return false;
    setNeedsDisplay();
    return true;
}

bool TextInput::editCommand(EditCommand command)
{
    switch (command) {
    case EditCommand::SelectAll:
        m_editor.selectAll();
        setNeedsDisplay();
        return true;
    case EditCommand::Copy:
    case EditCommand::Cut:
        // With nothing selected the command still counts as handled, and the clipboard keeps what
        // it had.
        if (!m_editor.hasSelection())
            return true;
        // Copied before the cut below deletes the selection it reads.
        Clipboard::current().setText(m_editor.selectedText());
        if (command == EditCommand::Cut && m_editor.deleteSelection())
            changed();
        return true;
    case EditCommand::Paste: {
        std::string pasted = Clipboard::current().text();
        // One line: a pasted line break would end nowhere.
        std::replace(pasted.begin(), pasted.end(), '\n', ' ');
        // With the replacement above, "a\r\nb" becomes "a b", with a single space.
        std::erase(pasted, '\r');
        if (m_editor.insert(pasted))
            changed();
        return true;
    }
    }
    return false;
}

void TextInput::setMarkedText(std::string text)
{
    if (m_editor.markedText() == text)
        return;
    m_editor.setMarkedText(std::move(text));
    setNeedsDisplay();
}

// The caret stands beside the text's end, outside it: where that end meets the box's edge, the
// text gives the caret its width, else the caret would cover the last letter.
Rect TextInput::placeholderBox(Rect box) const
{
    // The caret of an empty text, and a point more, so that it never touches the hint's first
    // letter.
    const Rect caret = caretRect();
    if (textEdge() == TextAlignment::Right) {
        // Ends the hint one point before the caret: in a box from 0 to 100 with the caret at 96,
        // the width becomes 95.
        box.width = std::min(box.width, caret.x - 1 - box.x);
    } else if (textEdge() == TextAlignment::Left) {
        const float left = std::max(box.x, caret.maxX() + 1);
        // The width shrinks before box.x is overwritten, as it needs the old value. A caret from 0
        // to 2 in a box 100 wide gives left 3 and width 97. Centred hints keep the whole box.
        box.width -= left - box.x;
        box.x = left;
    }
    return box;
}

Rect TextInput::shownBox(std::string_view shown) const
{
    Rect box = textBox();
    // Only two pairings need room: right-to-left text set left and left-to-right text set right,
    // where the text's end meets the edge. "abc" set right in a box 100 wide gets 98.
    const bool rightToLeft = utf8::startsRightToLeft(shown);
    if (rightToLeft && textEdge() == TextAlignment::Left) {
        box.x += caretWidth;
        box.width -= caretWidth;
    } else if (!rightToLeft && textEdge() == TextAlignment::Right) {
        box.width -= caretWidth;
    }
    return box;
}

float TextInput::textLeft(std::string_view shown, const Font& font) const
{
    const Rect box = shownBox(shown);
    // Text wider than the box counts as exactly as wide, so each alignment then starts it at box.x
    // and not left of the box.
    const float width = std::min(FontMetrics::current().width(shown, font), box.width);
    switch (textEdge()) {
    case TextAlignment::Left: return box.x;
    case TextAlignment::Right: return box.maxX() - width;
    case TextAlignment::Center: return box.x + (box.width - width) / 2;
    }
    return box.x;
}

void TextInput::placeCaret(Point local)
{
    const Font font = textFont();
    // boundaryAt() wants the distance from the text's left edge: a click at 50 on text that starts
    // at 20 asks for 30.
    const float x = local.x - textLeft(text(), font);
    m_editor.setCaret(FontMetrics::current().boundaryAt(text(), font, x));
    setNeedsDisplay();
}

Rect TextInput::caretRect() const
{
    const Font font = textFont();
    const std::string shown = m_editor.displayText();
    const Rect box = textBox();
    // The editor's caret marks where the composed text begins; the visible caret goes after it.
    // Caret 3 with 2 bytes composed gives 5.
    const std::size_t at = m_editor.caret() + m_editor.markedText().size();
    const bool rightToLeft = utf8::startsRightToLeft(shown) || (shown.empty() && textEdge() == TextAlignment::Right);
    // The caret stands beside its position, on the side the text runs to.
    float x = textLeft(shown, font) + FontMetrics::current().caretOffset(shown, font, at) - (rightToLeft ? caretWidth : 0);
    // The inner max keeps the upper bound from falling below the lower one in a box narrower than
    // the caret, which std::clamp does not allow. A box from 0 to 100 allows 0 to 98.
    x = std::clamp(x, box.x, std::max(box.x, box.maxX() - caretWidth));
    return { x, box.y, caretWidth, box.height };
}

void TextInput::paintText(Painter& painter, Color color, float caretTop, float caretHeight) const
{
    const Rect box = textBox();
    const Font font = textFont();
    const std::string shown = m_editor.displayText();
    const FontMetrics& metrics = FontMetrics::current();
    const float left = textLeft(shown, font);
    // The editor may still hold a selection after the keyboard has gone; it is just not shown.
    if (m_editor.hasSelection() && isFirstResponder()) {
        const float a = metrics.caretOffset(shown, font, m_editor.selectionStart());
        const float b = metrics.caretOffset(shown, font, m_editor.selectionEnd());
        // In right-to-left text the selection's start can lie right of its end, so the offsets are
        // sorted: 70 and 40 fill from 40 to 70. The box's edges then cut off what overflows.
        const float from = std::max(box.x, left + std::min(a, b));
        const float to = std::min(box.maxX(), left + std::max(a, b));
        painter.fillRect({ from, caretTop, to - from, caretHeight }, Color::of(StyleColor::TextSelection));
    }
    if (!shown.empty())
        painter.drawText(shownBox(shown), shown, font, color, textEdge());
    if (!m_editor.markedText().empty()) {
        const std::size_t start = m_editor.caret();
        const float a = left + metrics.caretOffset(shown, font, start);
        const float b = left + metrics.caretOffset(shown, font, start + m_editor.markedText().size());
        // One point above the span's lower end: top 5 and height 20 put the underline at 24.
        const float y = caretTop + caretHeight - 1;
        painter.drawLine({ std::min(a, b), y }, { std::max(a, b), y }, color, 1);
    }
    // Drawn last so that neither the selection nor the text covers it.
    if (isFirstResponder()) {
        Rect caret = caretRect();
        painter.fillRect({ caret.x, caretTop, caret.width, caretHeight }, Color::of(StyleColor::Caret));
    }
}

AccessibleInfo TextInput::accessibleInfo() const
{
    AccessibleInfo info;
    info.role = AccessibleRole::TextField;
    // Named by its row's label where it has none of its own; the placeholder is a hint.
    info.name = accessibilityLabel();
    info.description = placeholderText();
    info.value = text();
    info.editable = true;
    info.disabled = !isEnabled();
    info.frame = bounds();
    return info;
}

}
