#pragma once

#include "ui/AlertView.h"
#include "ui/ViewController.h"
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

    TextInput* firstResponder() const { return m_firstResponder; }
    void setFirstResponder(TextInput* input); // nullptr: none
    AlertView* visibleAlert() const;

    void render(Painter& painter) const;
    View* hitTest(Point point);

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
    ScrollView* visiblePagingScrollView() const;

    Rect m_frame;
    std::unique_ptr<ViewController> m_root;
    std::unique_ptr<View> m_rootView; // hosts the root controller's view and the presented ones
    View* m_overlay { nullptr };      // alerts
    bool m_visible { false };
    TextInput* m_firstResponder { nullptr };
    View* m_touchTarget { nullptr };
    Point m_touchStart;
    bool m_touchTransferred { false };
};

}
