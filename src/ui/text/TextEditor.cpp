/*
 * Edits UTF-8 text through a caret and an anchor; the selection is whatever lies between them, in
 * either order. Insertions and deletions first remove the selection, which leaves both offsets in
 * one place, so the later steps work from a plain caret. Moves and single-character deletes ask
 * graphemes for the boundary, so a letter goes together with its diacritics. Text still being
 * composed is kept apart and joined in only for display.
 */
#include "ui/text/TextEditor.h"
#include "ui/text/Graphemes.h"

namespace tamril::ui {

void TextEditor::setText(std::string text)
{
    m_text = std::move(text);
    m_caret = m_anchor = m_text.size();
    m_marked.clear();
}

void TextEditor::setCaret(std::size_t at, bool extend)
{
    m_caret = graphemes::snap(m_text, at);
    if (!extend)
        m_anchor = m_caret;
}

std::string TextEditor::selectedText() const { return m_text.substr(selectionStart(), selectionEnd() - selectionStart()); }

void TextEditor::selectAll()
{
    m_anchor = 0;
    m_caret = m_text.size();
}

bool TextEditor::insert(std::string_view text)
{
    // The selection goes even when there is nothing to insert, so an empty text over a selection
    // still counts as a change.
    const bool removed = deleteSelection();
    if (text.empty())
        return removed;
    m_text.insert(m_caret, text);
    m_caret = m_anchor = m_caret + text.size();
    return true;
}

bool TextEditor::deleteSelection()
{
    if (!hasSelection())
        return false;
    // Read before the offsets are reset: with the caret at 2 and the anchor at 6, four bytes go
    // and both end at 2.
    const std::size_t start = selectionStart();
    m_text.erase(start, selectionEnd() - start);
    m_caret = m_anchor = start;
    return true;
}

bool TextEditor::deleteBackward()
{
    if (deleteSelection())
        return true;
    if (m_caret == 0)
        return false;
    const std::size_t start = graphemes::previous(m_text, m_caret);
    m_text.erase(start, m_caret - start);
    m_caret = m_anchor = start;
    return true;
}

bool TextEditor::deleteForward()
{
    if (deleteSelection())
        return true;
    if (m_caret >= m_text.size())
        return false;
    const std::size_t end = graphemes::next(m_text, m_caret);
    m_text.erase(m_caret, end - m_caret);
    return true;
}

void TextEditor::move(int direction)
{
    if (hasSelection()) {
        // As on every desktop: an arrow first collapses the selection to its side.
        setCaret(direction > 0 ? selectionEnd() : selectionStart());
        return;
    }
    setCaret(direction > 0 ? graphemes::next(m_text, m_caret) : graphemes::previous(m_text, m_caret));
}

bool TextEditor::caretKey(Key key, bool rightToLeft)
{
    switch (key) {
    case Key::Left:
        move(rightToLeft ? 1 : -1);
        return true;
    case Key::Right:
        move(rightToLeft ? -1 : 1);
        return true;
    case Key::Home:
        moveToStart();
        return true;
    case Key::End:
        moveToEnd();
        return true;
    default:
        return false;
    }
}

std::string TextEditor::displayText() const
{
    if (m_marked.empty())
        return m_text;
    // Works on a copy, so the composed text stays out of m_text.
    std::string shown = m_text;
    shown.insert(m_caret, m_marked);
    return shown;
}

}
