/*
 * Declares a one-line text input and the delegate that hears about its editing. The field keeps
 * its own look and keyboard settings, while TextInput fetches font, alignment and hint through the
 * protected overrides whenever it measures or draws.
 */
#pragma once

#include "ui/graphics/Style.h"
#include "ui/views/TextInput.h"

namespace tamril::ui {

class TextField;
// The default bodies do nothing or answer true, so a delegate overrides only the calls it cares
// about.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual void textFieldDidEndEditing(TextField&) {}
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

// One line of editable text; a tap makes it first responder.
class TextField : public TextInput {
public:
    explicit TextField(Rect frame = {});
    const char* className() const override { return "TextField"; }

    // Goes through replaceText(), so textDidChange() is not called as it is for typing.
    void setText(std::string text) { replaceText(std::move(text)); }
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder);
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color);
    const Font& font() const { return m_font; }
    void setFont(Font font);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts) { m_adjustsFontSize = adjusts; }
    float minimumFontSize() const { return m_minimumFontSize; }
    // Has an effect only while adjusting is on and the text is not empty.
    void setMinimumFontSize(float size) { m_minimumFontSize = size; }
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }
    TextFieldDelegate* delegate() const { return m_delegate; }
    // Kept as a plain pointer and not owned: the delegate must outlive the field or be cleared
    // with nullptr first.
    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }

    // The font as drawn: shrunk (not below the minimum) until the text fits, when adjusting.
    Font displayedFont() const;

    void returnKey() override;
    bool touchBegan(const Touch&) override;
    void touchEnded(const Touch&) override;
    void paint(Painter&) const override;
    std::string describe() const override;

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    // Hands the base the shrunken font, not m_font: caret and selection offsets must be measured
    // with the size that is drawn.
    Font textFont() const override { return displayedFont(); }
    TextAlignment textEdge() const override { return m_alignment; }
    const std::string& placeholderText() const override { return m_placeholder; }

private:
    std::string m_placeholder;
    Color m_textColor { Color::of(StyleColor::Text) };
    Font m_font { "Helvetica", 17 };
    // While the text is empty, right alignment also makes the caret and arrow keys behave as for
    // right-to-left text (see TextInput::caretRect()).
    TextAlignment m_alignment { TextAlignment::Right };
    bool m_adjustsFontSize { false };
    float m_minimumFontSize { 10 };
    KeyboardType m_keyboardType { KeyboardType::Default };
    ReturnKeyType m_returnKeyType { ReturnKeyType::Default };
    TextFieldDelegate* m_delegate { nullptr };
};

}
