/*
 * Holds a control's enabled and highlighted state and its handlers, and runs the handlers
 * registered for an event. While disabled it takes no touch in hitTest and no key; otherwise
 * Return or Space sends the same TouchUpInside as a tap on a Button.
 */
#include "ui/views/Control.h"
#include "ui/views/Window.h"

namespace tamril::ui {

void Control::addTarget(Action action, ControlEvent event) { m_actions.emplace_back(event, std::move(action)); }

void Control::sendActions(ControlEvent event)
{
    // Copied first: an action may add targets, or even destroy this control (a table reload);
    // the caller returns at once after sending.
    std::vector<Action> actions;
    for (auto& [registered, action] : m_actions)
        if (registered == event && action)
            actions.push_back(action);
    // The observer hears of a new value before the actions run, since these may destroy the
    // control it is passed.
    Window* shownIn = event == ControlEvent::ValueChanged ? window() : nullptr;
    if (shownIn && shownIn->observer())
        shownIn->observer()->valueChanged(*this);
    for (auto& action : actions)
        action(*this);
}

void Control::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Set directly, as the one redraw below covers both changes.
    if (!enabled)
        m_highlighted = false;
    setNeedsDisplay();
}

View* Control::hitTest(Point point)
{
    if (!m_enabled)
        return nullptr;
    return View::hitTest(point);
}

bool Control::focusKey(int, Key key)
{
    if (!m_enabled || (key != Key::Return && key != Key::Space))
        return false;
    sendActions(ControlEvent::TouchUpInside);
    return true;
}

void Control::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

}
