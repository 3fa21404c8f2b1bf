#pragma once

#include "ui/controllers/NavigationBar.h"
#include "ui/views/ViewController.h"
#include <cstdint>
#include <vector>

namespace tamril::ui {

// A stack of controllers; it owns them.
class NavigationController : public ViewController {
public:
    explicit NavigationController(std::unique_ptr<ViewController> root);
    ~NavigationController() override;
    const char* className() const override { return "NavigationController"; }

    void pushViewController(std::unique_ptr<ViewController> controller, bool animated);
    // The popped controller lives until its animation has ended.
    void popViewControllerAnimated(bool animated);
    ViewController* topViewController() const;
    NavigationController* asNavigationController() override { return this; }
    ViewController* visibleViewController() override { return topViewController(); }
    const std::vector<std::unique_ptr<ViewController>>& viewControllers() const { return m_stack; }

    NavigationBar& navigationBar(); // loads the view
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated);

    // Escape goes back a level, as the back button does, once the top screen lets it go.
    bool cancelAction() override;
    void goBack();
    void loadView() override;
    void layoutInFrame(const Rect& frame) override;

protected:
    void installChildViews() override;
    ViewController* shownChild() const override { return topViewController(); }

private:
    void layout();
    void updateBar();

    std::vector<std::unique_ptr<ViewController>> m_stack;
    std::unique_ptr<ViewController> m_leaving;
    NavigationBar* m_bar { nullptr };
    View* m_content { nullptr };
    bool m_barHidden { false };
    float m_barShown { 1 }; // 0 hidden .. 1 shown, animated
    std::uint64_t m_animation { 0 };    // the running push or pop
    std::uint64_t m_barAnimation { 0 }; // the bar sliding in or out
};

}
