/*
 * Stores a layer's horizontal scale and describes it for dumps; a changed scale asks for a redraw,
 * while setting the same one again does nothing.
 */
#include "ui/views/WindowLayer.h"

#include "ui/views/ViewController.h"

#include <cstdio>

namespace tamril::ui {

WindowLayer::WindowLayer(Rect frame, ViewController* controller)
    : View(frame)
    , m_controller(controller)
{
}

void WindowLayer::setScaleX(float scale)
{
    if (m_scaleX == scale)
        return;
    m_scaleX = scale;
    setNeedsDisplay();
}

std::string WindowLayer::describe() const
{
    std::string text = m_controller ? m_controller->className() : "";
    // Full width goes unmentioned; a scale of 0.5 adds " scaleX=0.50".
    if (m_scaleX != 1) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, " scaleX=%.2f", m_scaleX);
        text += buffer;
    }
    return text;
}

}
