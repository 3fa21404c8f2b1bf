#pragma once

#include "ui/graphics/Geometry.h"
#include "ui/text/Key.h"
#include <vector>

namespace tamril::ui {

class Painter;
class ScrollView;
class View;
class Window;

// The keyboard's way through the shown screen: the focus stops of its views (View::focusStops)
// in reading order, top to bottom and, the screens being Persian, right to left on a line. Tab
// moves on, Shift+Tab back; the ring shows once the keyboard has moved the focus, and a touch
// hides it again.
class FocusChain {
public:
    struct Stop {
        View* view { nullptr };
        int index { 0 };
        friend bool operator==(const Stop&, const Stop&) = default;
    };

    explicit FocusChain(Window& window)
        : m_window(window)
    {
    }

    // The stops of the alert, else of the topmost screen.
    std::vector<Stop> stops() const;
    // The focused stop, if it is still on the shown screen.
    const Stop* focused() const;
    View* focusedView() const;
    void focus(Stop stop, bool showRing);
    // An alert opens with the focus on its default button; the focus it took comes back when
    // the alert closes.
    void focusAlert(Stop stop);
    void clear();
    // The first stop inside `content` (else of the shown screen), the ring as it was: a new
    // screen starts there, past the bars around it.
    void focusFirst(const View* content = nullptr);
    void advance(int direction); // +1 Tab, -1 Shift+Tab
    // The key for the focused stop; false when nothing took it.
    bool key(Key key);
    bool isRingVisible() const { return m_ringVisible && focused(); }
    void hideRing();
    void paintRing(Painter& painter) const;
    // A view leaves the window: the focus inside it goes.
    void viewWillLeave(const View& view);

private:
    static ScrollView* scrollerOf(const Stop& stop);
    bool advanceWithin(ScrollView& scroll, const Stop& current, int direction);

    Window& m_window;
    Stop m_focused;
    bool m_ringVisible { false };
    Stop m_underAlert;
    bool m_ringUnderAlert { false };
};

}
