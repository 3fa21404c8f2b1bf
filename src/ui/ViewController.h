#pragma once

#include "ui/NavigationItem.h"
#include "ui/View.h"
#include <functional>
#include <memory>
#include <string>

namespace tamril::ui {

class NavigationController;
class TabBarController;

struct TabBarItem {
    std::string title;
    std::string imageName; // a named image of the resources, or a built-in icon "icon:<name>"
    bool enabled { true };
};

enum class ModalTransitionStyle { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2 };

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
    bool isViewLoaded() const { return static_cast<bool>(m_view); }
    void setView(std::unique_ptr<View> view); // interface files and loadView() call this
    const std::string& nibName() const { return m_nibName; }

    virtual void loadView(); // the interface file, else a plain 320 × 460 view
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}

    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    NavigationItem& navigationItem() { return m_navigationItem; }
    TabBarItem& tabBarItem() { return m_tabBarItem; }
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBar = hides; }
    ModalTransitionStyle modalTransitionStyle() const { return m_transition; }
    void setModalTransitionStyle(ModalTransitionStyle style) { m_transition = style; }

    // The containers this controller is in.
    ViewController* parentViewController() const { return m_parent; }
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // The presented controller is owned by this one until it is dismissed.
    void presentModalViewController(std::unique_ptr<ViewController> controller, bool animated);
    // Dismisses the controller this one presented (or, called on a presented controller, itself).
    void dismissModalViewControllerAnimated(bool animated);
    ViewController* modalViewController() const { return m_presented.get(); }
    ViewController* presentingViewController() const { return m_presenting; }

    // Containers forward appearance to the controllers they show.
    virtual void notifyWillAppear(bool animated);
    virtual void notifyDidAppear(bool animated);
    virtual void notifyWillDisappear(bool animated);
    virtual void notifyDidDisappear(bool animated);
    // Called by containers when this controller's view is given a new frame.
    virtual void layoutInFrame(const Rect& frame);

protected:
    void setParentViewController(ViewController* parent) { m_parent = parent; }
    friend class NavigationController;
    friend class TabBarController;
    friend class Window;

private:
    std::string m_nibName;
    std::unique_ptr<View> m_view;
    std::string m_title;
    NavigationItem m_navigationItem;
    TabBarItem m_tabBarItem;
    bool m_hidesBottomBar { false };
    ModalTransitionStyle m_transition { ModalTransitionStyle::CoverVertical };
    ViewController* m_parent { nullptr };
    std::unique_ptr<ViewController> m_presented;
    ViewController* m_presenting { nullptr };
    std::unique_ptr<View> m_modalContainer; // the presented view's place in the window
};

}
