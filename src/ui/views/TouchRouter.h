#pragma once

#include "ui/graphics/Geometry.h"
#include <cstdint>

namespace tamril::ui {

class ScrollView;
class View;
class Window;

// Hands a window's touches and wheel turns to its views: the view that accepts a touch keeps it
// unless a scroll view above it wants the drag (ScrollView.h spells out the rules); a wheel turn
// scrolls the scroll view under the pointer.
class TouchRouter {
public:
    explicit TouchRouter(Window& window)
        : m_window(window)
    {
    }

    void touchBegan(Point point);
    void touchMoved(Point point);
    void touchEnded(Point point);
    void touchCancelled();
    // A view leaves the window: a touch on it ends.
    void viewWillLeave(const View& view);
    View* touchTarget() const;

    // `delta` in points, as the content should move (positive: down or to the right). A
    // continuous turn (a touchpad's gesture) pages at most once until wheelEnded(). A shifted
    // turn goes to the screen on top as the page keys, one notch a press.
    void wheel(Point point, Point delta, bool continuous, bool shifted = false);
    void wheelEnded();

private:
    void pageByWheel(ScrollView& scroll, Point delta, bool continuous);
    // How many pages a turn amounts to with what came before it (0 until a notch is complete).
    int wheelPages(Point delta, bool continuous);

    Window& m_window;
    View* m_offered { nullptr }; // the view asked to take a touch, until it answers
    View* m_touchTarget { nullptr };
    Point m_touchStart;
    std::int64_t m_touchStartTime { 0 };
    float m_wheelAccumulated { 0 };
    bool m_wheelPaged { false };
};

}
