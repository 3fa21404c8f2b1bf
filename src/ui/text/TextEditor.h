#pragma once

#include "ui/text/Key.h"
#include <cstddef>
#include <string>
#include <string_view>

namespace tamril::ui {

// The text of a field being edited: the caret and the selection (anchor to caret), as byte
// offsets into the UTF-8 text that always fall between whole characters (Graphemes.h); and the
// input method's text still being composed at the caret, shown but not yet part of the text.
class TextEditor {
public:
    const std::string& text() const { return m_text; }
    void setText(std::string text); // the caret goes to the end
    std::size_t caret() const { return m_caret; }
    std::size_t anchor() const { return m_anchor; }
    void setCaret(std::size_t at, bool extend = false);
    bool hasSelection() const { return m_caret != m_anchor; }
    std::size_t selectionStart() const { return m_caret < m_anchor ? m_caret : m_anchor; }
    std::size_t selectionEnd() const { return m_caret < m_anchor ? m_anchor : m_caret; }
    std::string selectedText() const;
    void selectAll();

    // Each returns whether the text changed.
    bool insert(std::string_view text); // in place of the selection
    bool deleteBackward();              // the selection, else the character before the caret
    bool deleteForward();               // the selection, else the character after it
    bool deleteSelection();

    // Moves over one character in reading order (+1 on, -1 back), or to either end.
    void move(int direction);
    void moveToStart() { setCaret(0); }
    void moveToEnd() { setCaret(m_text.size()); }
    // The caret keys: Left and Right move the way they point, which in right-to-left text is
    // on for Left; Home and End go to the start and the end. False for any other key.
    bool caretKey(Key key, bool rightToLeft);

    const std::string& markedText() const { return m_marked; }
    void setMarkedText(std::string text) { m_marked = std::move(text); }
    // The text as shown: the composed text stands at the caret.
    std::string displayText() const;

private:
    std::string m_text;
    std::size_t m_caret { 0 };
    std::size_t m_anchor { 0 };
    std::string m_marked;
};

}
