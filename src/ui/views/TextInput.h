#pragma once

#include "ui/text/TextEditor.h"
#include "ui/views/Control.h"
#include <string_view>

namespace tamril::ui {

enum class KeyboardType { Default = 0, ASCIICapable = 1, NumbersAndPunctuation = 2 };
enum class ReturnKeyType { Default = 0, Go = 1, Search = 6, Done = 9 };

// A view that takes typed text while it is the window's first responder, edited as on any
// desktop (TextEditor). Window::setFirstResponder is the one place that changes it: it calls
// didResignFirstResponder() on the old one, then didBecomeFirstResponder() on the new one;
// become/resign here only ask the window.
class TextInput : public Control {
public:
    using Control::Control;

    bool isFirstResponder() const;
    bool becomeFirstResponder();
    bool resignFirstResponder();
    // The window tells the input that it took or lost the keyboard.
    void firstResponderDidChange(Badge<Window>, bool isFirst)
    {
        if (isFirst)
            didBecomeFirstResponder();
        else
            didResignFirstResponder();
    }

    const std::string& text() const { return m_editor.text(); }
    const TextEditor& editor() const { return m_editor; }

    // What the user does; every change of the text ends in textDidChange().
    void insertText(std::string_view text);
    void deleteBackward();
    // The caret keys, Backspace and Delete; false for any other key.
    bool editKey(Key key);
    bool editCommand(EditCommand command);
    // The input method's text being composed, shown at the caret until it is committed.
    void setMarkedText(std::string text);
    // A click in the text puts the caret at the nearest character boundary.
    void placeCaret(Point local);
    // Where the caret stands, in the view's own coordinates (the input method's cursor).
    Rect caretRect() const;
    virtual void returnKey() = 0;
    // Escape while editing; true when it did something (a search cancels).
    virtual bool cancelKey() { return false; }

    int focusStops() const override { return isEnabled() ? 1 : 0; }
    AccessibleInfo accessibleInfo() const override;

protected:
    // Set by the program, not typed: tells nobody.
    void replaceText(std::string text);
    virtual void textDidChange() {}
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
    // Where and how the text is drawn.
    virtual Rect textBox() const { return bounds(); }
    virtual Font textFont() const = 0;
    virtual TextAlignment textEdge() const = 0;
    virtual const std::string& placeholderText() const = 0;
    // The text (with the composed part underlined), the selection behind it and, while editing,
    // the caret over its vertical span of the box.
    void paintText(Painter& painter, Color color, float caretTop, float caretHeight) const;
    // Where a placeholder is drawn in `box`: clear of the caret, which stands at the text's edge.
    Rect placeholderBox(Rect box) const;

private:
    float textLeft(std::string_view shown, const Font& font) const;
    Rect shownBox(std::string_view shown) const;
    void changed();

    TextEditor m_editor;
};

}
