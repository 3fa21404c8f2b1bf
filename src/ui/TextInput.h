#pragma once

#include "ui/Control.h"
#include <string_view>

namespace tamril::ui {

enum class KeyboardType { Default = 0, ASCIICapable = 1, NumbersAndPunctuation = 2 };
enum class ReturnKeyType { Default = 0, Go = 1, Search = 6, Done = 9 };

// A view that takes typed text while it is the window's first responder. Window::setFirstResponder
// is the one place that changes it: it calls didResignFirstResponder() on the old one, then
// didBecomeFirstResponder() on the new one; become/resign here only ask the window.
class TextInput : public Control {
public:
    using Control::Control;

    bool isFirstResponder() const;
    bool becomeFirstResponder();
    bool resignFirstResponder();

    virtual void insertText(std::string_view text) = 0;
    virtual void deleteBackward() = 0;
    virtual void returnKey() = 0;

protected:
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}

private:
    friend class Window;
};

}
