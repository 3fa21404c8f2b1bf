#pragma once

#include "base/Badge.h"
#include "ui/graphics/Geometry.h"
#include "ui/text/Key.h"
#include "ui/views/FocusChain.h"
#include "ui/views/TouchRouter.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tamril::ui {

class AlertView;
class Painter;
class ScrollView;
class TextInput;
class View;
class ViewController;
class WindowLayer;

// Told of what a screen reader announces: the focus moved, a control's value changed.
class WindowObserver {
public:
    virtual ~WindowObserver() = default;
    virtual void focusChanged() {}
    virtual void valueChanged(View&) {}
};

// The content area of the screen (320 × 460 points under the status bar). It owns the root
// controller; presented controllers lie above it, alerts above them.
class Window {
public:
    explicit Window(Rect frame = { 0, 0, 320, 460 });
    ~Window();

    const Rect& frame() const { return m_frame; }
    ViewController* rootViewController() const { return m_root.get(); }
    void setRootViewController(std::unique_ptr<ViewController> controller);
    // Makes it the application's key window and shows the root controller's view.
    void makeKeyAndVisible();
    bool isVisible() const { return m_visible; }

    // The layers drawn, bottom to top: the root's view, every presented view, the alerts.
    View& rootView() { return *m_rootView; }
    View& overlayView() { return *m_overlay; }
    // The controller on top: the last presented one, else the root.
    ViewController* topViewController() const;

    // Nothing once the responder has left the window's tree.
    TextInput* firstResponder() const;
    void setFirstResponder(TextInput* input); // nullptr: none
    AlertView* visibleAlert() const;

    void render(Painter& painter) const;
    View* hitTest(Point point);
    bool contains(const View* view) const; // whether it is in this window's tree now
    WindowLayer* topLayer() const; // the topmost one shown
    // The paging scroll view of the topmost screen, if one shows (the main screen's pages).
    ScrollView* visiblePagingScrollView() const;

    // No touch begins while a transition runs (a second tap would start a second one).
    void ignoreTouchesFor(std::int64_t milliseconds);

    // Input from the host or the TestDriver, in window points.
    void touchBegan(Point point);
    void touchMoved(Point point);
    void touchEnded(Point point);
    void touchCancelled();
    void insertText(std::string_view text);
    void deleteBackward();
    void returnKey();
    // The left and right arrows where nothing else takes them: the visible pages move by one.
    void scrollPages(int pages);
    // Wheel and touchpad, in points as the content should move (TouchRouter). With Shift held
    // (`shifted`) a turn presses the page keys instead: a notch down is PageDown.
    void wheel(Point point, Point delta, bool continuous = false, bool shifted = false);
    void wheelEnded();
    // A key: Tab and Shift+Tab move the focus, Escape cancels or goes back, the others go to
    // the text being edited or the focused stop. False when nothing used it.
    bool keyPressed(Key key);
    // The key to the screen on top as a whole (its keyAction()), past any focused stop.
    bool screenKey(Key key);
    // To the text being edited; else Copy takes the shown screen's text (its screenText()).
    bool editCommand(EditCommand command);
    // A right click, a long press or the Menu key: the shown screen's menu, if it has one.
    bool contextMenu(Point point);

    FocusChain& focusChain() { return m_focus; }
    const FocusChain& focusChain() const { return m_focus; }
    void setObserver(WindowObserver* observer) { m_observer = observer; }
    WindowObserver* observer() const { return m_observer; }
    void focusDidChange();
    // A screen has come on top (opened, pushed, gone back to, its tab chosen): it is named for
    // readers by its title, and the focus moves to its first control (past the bars round it, so
    // that a reader hears the screen's name with it) unless it is on the screen
    // already (put there by the screen, or where the user left it to go on); either way the
    // focus is told anew, so that a reader announces the screen. The root screen, as the window
    // shows it first, puts the focus where it starts itself.
    void screenDidAppear(ViewController& screen);
    // A view leaves the window: the first responder inside it resigns, a touch on it ends, the
    // focus on it goes.
    void viewWillLeave(const View& view);

    std::string dump() const;

    // The layers of presented controllers, above the root's and below the alerts; a controller
    // presenting or dismissing manages them.
    WindowLayer& addLayer(Badge<ViewController>, std::unique_ptr<WindowLayer> layer);
    WindowLayer* layerOf(Badge<ViewController>, const View& view) const;
    WindowLayer* layerBelow(Badge<ViewController>, const WindowLayer& layer) const;

private:
    bool cancel(); // Escape
    void installRoot();

    Rect m_frame;
    std::unique_ptr<ViewController> m_root;
    std::unique_ptr<View> m_rootView; // hosts the root controller's view and the presented ones
    WindowLayer* m_rootLayer { nullptr }; // the root controller's view
    View* m_overlay { nullptr };      // alerts
    bool m_visible { false };
    TextInput* m_firstResponder { nullptr };
    TouchRouter m_touches { *this };
    FocusChain m_focus { *this };
    WindowObserver* m_observer { nullptr };
    std::int64_t m_ignoreTouchesUntil { 0 };
    bool m_installingRoot { false };
};

}
