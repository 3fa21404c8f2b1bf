#pragma once

#include "ui/AlertView.h"
#include "ui/ViewController.h"
#include "ui/WindowLayer.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tamril::ui {

class TextInput;
class ScrollView;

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
    // The arrow keys and the mouse wheel: the visible paging scroll view moves by a page.
    void scrollPages(int pages);

    std::string dump() const;

private:
    friend class ViewController;
    ScrollView* visiblePagingScrollView() const;
    // The layers of presented controllers, above the root's and below the alerts.
    WindowLayer& addLayer(std::unique_ptr<WindowLayer> layer);
    WindowLayer* layerOf(const View& view) const;
    WindowLayer* layerBelow(const WindowLayer& layer) const;
    WindowLayer* topLayer() const; // the topmost one shown
    // A view leaves the window: the first responder inside it resigns, a touch on it ends.
    void viewWillLeave(const View& view);
    bool contains(const View* view) const;
    void installRoot();

    Rect m_frame;
    std::unique_ptr<ViewController> m_root;
    std::unique_ptr<View> m_rootView; // hosts the root controller's view and the presented ones
    WindowLayer* m_rootLayer { nullptr }; // the root controller's view
    View* m_overlay { nullptr };      // alerts
    bool m_visible { false };
    TextInput* m_firstResponder { nullptr };
    View* m_touchTarget { nullptr };
    Point m_touchStart;
    std::int64_t m_touchStartTime { 0 };
    bool m_touchTransferred { false };
    std::int64_t m_ignoreTouchesUntil { 0 };
};

}
