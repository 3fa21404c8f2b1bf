#include "ui/TextInput.h"
#include "ui/Window.h"

namespace tamril::ui {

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
    return isFirstResponder();
}

bool TextInput::resignFirstResponder()
{
    if (isFirstResponder())
        window()->setFirstResponder(nullptr);
    return true;
}

}
