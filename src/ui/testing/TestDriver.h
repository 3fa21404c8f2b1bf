#pragma once

#include "ui/graphics/Geometry.h"
#include "ui/text/Key.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tamril::ui {

class View;
class Window;

// Acts on a window as a user would, headless: touches, typing, and the manual clock.
// Constructing one makes the toolkit's clock manual (if it is not already).
class TestDriver {
public:
    explicit TestDriver(Window& window);

    Window& window() { return m_window; }

    void tap(Point windowPoint);
    void tap(const View& view); // at the centre of the view's visible frame
    // Presses at `from`, moves in steps to `to` over the duration, releases.
    void drag(Point from, Point to, std::int64_t durationMs = 300, int steps = 10);
    void type(std::string_view text);
    void backspace();
    void pressReturn();
    // A key as the keyboard sends it (Tab, Escape, the arrows …), and the editing commands.
    void press(Key key);
    void command(EditCommand command);
    // A wheel or touchpad turn over a point, in points as the content should move (positive:
    // down, to the right); one notch of a mouse wheel is 48. `shifted`: with Shift held.
    void wheel(Point windowPoint, Point delta, bool continuous = false, bool shifted = false);

    // Advances the clock and runs what fell due (animations, timers).
    void step(std::int64_t milliseconds);
    // Steps until no animation runs (at most a few seconds of clock).
    void settle();

    std::string dump() const;

private:
    Window& m_window;
};

}
