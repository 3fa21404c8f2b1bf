/*
 * Keeps a bar button's title, style, enabled state and action. It draws nothing itself: changing
 * the title, style or enabled state asks the main run loop for a redraw, and setting the same
 * value again does nothing.
 */
#include "ui/views/BarButtonItem.h"

#include "ui/platform/RunLoop.h"

namespace tamril::ui {

BarButtonItem::BarButtonItem(std::string title, BarButtonStyle style)
    : m_title(std::move(title))
    , m_style(style)
{
}

void BarButtonItem::setTitle(std::string title)
{
    if (m_title == title)
        return;
    m_title = std::move(title);
    RunLoop::main().setNeedsDisplay();
}

void BarButtonItem::setStyle(BarButtonStyle style)
{
    if (m_style == style)
        return;
    m_style = style;
    RunLoop::main().setNeedsDisplay();
}

void BarButtonItem::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    RunLoop::main().setNeedsDisplay();
}

void BarButtonItem::trigger()
{
    // An item that is disabled or has no action ignores the tap.
    if (!m_enabled || !m_action)
        return;
    // The action may replace this item's action (or the item itself); run a copy.
    auto action = m_action;
    action();
}

}
