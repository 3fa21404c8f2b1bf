/*
 * Each setter stores its value, then asks the main run loop to redraw, as the item is no view
 * itself.
 */
#include "ui/views/NavigationItem.h"

#include "ui/platform/RunLoop.h"

namespace tamril::ui {

void NavigationItem::setTitle(std::string title)
{
    if (m_title == title)
        return;
    m_title = std::move(title);
    RunLoop::main().setNeedsDisplay();
}

void NavigationItem::setLeftBarButtonItem(std::unique_ptr<BarButtonItem> item)
{
    // Destroys the previous button; null leaves none.
    m_left = std::move(item);
    RunLoop::main().setNeedsDisplay();
}

void NavigationItem::setRightBarButtonItem(std::unique_ptr<BarButtonItem> item)
{
    m_right = std::move(item);
    RunLoop::main().setNeedsDisplay();
}

}
