#pragma once

#include "base/Badge.h"
#include "ui/views/NavigationItem.h"
#include "ui/views/View.h"
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tamril::ui {

class NavigationController;
class TabBarController;
class Window;
class WindowLayer;

struct TabBarItem {
    std::string title;
    std::string imageName; // a named image of the resources, or a built-in icon "icon:<name>"
    bool enabled { true };
};

enum class ModalTransitionStyle { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2 };

// What holds other controllers' views: it adopts them and moves their views in and out.
template<typename T>
concept ControllerContainer = std::same_as<T, NavigationController> || std::same_as<T, TabBarController>
    || std::same_as<T, Window>;

// A screen. Its view is made on first use, from the named interface file or loadView(), and
// viewDidLoad() follows once. viewDidAppear() follows every appearance: the first show, a pop
// back to it, the dismissal of a controller it presented.
class ViewController {
public:
    explicit ViewController(std::string nibName = {});
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    virtual const char* className() const { return "ViewController"; }

    View& view();
    bool isViewLoaded() const { return m_view != nullptr; }
    void setView(std::unique_ptr<View> view); // interface files and loadView() call this
    const std::string& nibName() const { return m_nibName; }

    virtual void loadView(); // the interface file, else a plain 320 × 460 view
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}

    const std::string& title() const { return m_title; }
    void setTitle(std::string title); // also the navigation item's title
    NavigationItem& navigationItem() { return m_navigationItem; }
    const NavigationItem& navigationItem() const { return m_navigationItem; }
    TabBarItem& tabBarItem() { return m_tabBarItem; }
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBar = hides; }
    ModalTransitionStyle modalTransitionStyle() const { return m_transition; }
    void setModalTransitionStyle(ModalTransitionStyle style) { m_transition = style; }

    // The containers this controller is in.
    ViewController* parentViewController() const { return m_parent; }
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    // The container itself, when this controller is one of that kind.
    virtual NavigationController* asNavigationController() { return nullptr; }
    virtual TabBarController* asTabBarController() { return nullptr; }
    // The controller whose screen shows for this one: a container's shown child, else itself.
    virtual ViewController* visibleViewController() { return this; }

    // The presented controller is owned by this one until it is dismissed.
    void presentModalViewController(std::unique_ptr<ViewController> controller, bool animated);
    // Dismisses the controller this one presented (or, called on a presented controller, itself).
    void dismissModalViewControllerAnimated(bool animated);
    ViewController* modalViewController() const { return m_presented.get(); }
    ViewController* presentingViewController() const { return m_presenting; }

    // The controller's own viewWillAppear() and the rest, then the same for the child it shows.
    void notifyWillAppear(bool animated);
    void notifyDidAppear(bool animated);
    void notifyWillDisappear(bool animated);
    void notifyDidDisappear(bool animated);
    // Escape: the child shown first, then this controller's own cancelAction().
    bool cancel();
    // What Escape does on this screen (cancel, go back); false for nothing.
    virtual bool cancelAction() { return false; }
    // Asked before the screen is left (popped, or its options screen closed): true lets it go
    // now; false means the screen has asked the user and calls `leave` itself if they choose so.
    virtual bool mayLeave(const std::function<void()>& /*leave*/) { return true; }
    // A key that nothing focused used: the child shown first, then this controller's own
    // keyAction().
    bool screenKey(Key key);
    // What a key does on this screen as a whole (the page keys turning its days); false for nothing.
    virtual bool keyAction(Key) { return false; }
    // What Ctrl+C copies from the screen as a whole where no text is being edited (the child
    // shown first); nothing for nothing.
    std::optional<std::string> screenText();
    virtual std::optional<std::string> copiedText() { return std::nullopt; }
    // A right click or the Menu key at a point of the screen (the child shown first); false where
    // the screen has no menu.
    bool screenMenu(Point point);
    virtual bool showContextMenu(Point) { return false; }

    // Called by containers when this controller's view is given a new frame.
    virtual void layoutInFrame(const Rect& frame);

    // A controller's view lives in the window's view tree while it is shown, and with the
    // controller otherwise. Its container adopts it, attachView() loads the view and hands it to
    // the host (at the end, or at the index), detachView() takes it back.
    template<ControllerContainer C> void setParentViewController(Badge<C>, ViewController* parent) { m_parent = parent; }
    template<ControllerContainer C> void attachView(Badge<C>, View& host, std::optional<std::size_t> index = {})
    {
        attachView(host, index);
    }
    template<ControllerContainer C> void detachView(Badge<C>) { detachView(); }
    bool isViewAttached() const { return m_view && !m_ownedView; }
    // Whether the view is in a window now (appearance calls are sent only then).
    bool isOnScreen() const;

protected:
    // Destroys the controller on the next run-loop tick: the caller may be one of its own
    // actions, still running.
    static void destroyLater(std::unique_ptr<ViewController> controller);
    // Containers put their children's views in here, after their own view is in place.
    virtual void installChildViews() {}
    // The child whose view a container shows now: it appears and disappears with the container.
    virtual ViewController* shownChild() const { return nullptr; }

private:
    void attachView(View& host, std::optional<std::size_t> index = {});
    void detachView();
    void load(View* host, std::optional<std::size_t> index);
    Window* hostWindow() const;
    void removeModalLayer();
    void detachPresentedChain();

    std::string m_nibName;
    View* m_view { nullptr };
    std::unique_ptr<View> m_ownedView; // empty while the view is in a view tree
    bool m_loadingView { false };
    std::string m_title;
    NavigationItem m_navigationItem;
    TabBarItem m_tabBarItem;
    bool m_hidesBottomBar { false };
    ModalTransitionStyle m_transition { ModalTransitionStyle::CoverVertical };
    ViewController* m_parent { nullptr };
    std::unique_ptr<ViewController> m_presented;
    ViewController* m_presenting { nullptr };
    WindowLayer* m_modalContainer { nullptr }; // the presented view's layer of the window (owned by it)
    std::uint64_t m_presentAnimation { 0 };   // of this controller's own presentation
    std::uint64_t m_dismissAnimation { 0 };   // of the dismissal of the one it presented
};

}
