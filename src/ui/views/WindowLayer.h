#pragma once

#include "ui/views/View.h"

namespace tamril::ui {

class ViewController;

// One full-screen layer of a window: the root controller's view or a presented one's. The window
// draws it squeezed horizontally while a flip transition runs.
class WindowLayer : public View {
public:
    WindowLayer(Rect frame, ViewController* controller);
    const char* className() const override { return "WindowLayer"; }

    ViewController* controller() const { return m_controller; }
    void setController(ViewController* controller) { m_controller = controller; }
    float scaleX() const { return m_scaleX; }
    void setScaleX(float scale);

    std::string describe() const override;

private:
    ViewController* m_controller { nullptr };
    float m_scaleX { 1 };
};

}
