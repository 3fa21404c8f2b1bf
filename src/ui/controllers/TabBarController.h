#pragma once

#include "ui/controllers/TabBar.h"
#include "ui/views/ViewController.h"
#include <vector>

namespace tamril::ui {

// Tabs of controllers; it owns them. The bar hides while the selected tab's top controller
// asks for it (hides-bottom-bar-when-pushed).
class TabBarController : public ViewController {
public:
    TabBarController();
    ~TabBarController() override;
    const char* className() const override { return "TabBarController"; }
    TabBarController* asTabBarController() override { return this; }

    void setViewControllers(std::vector<std::unique_ptr<ViewController>> controllers);
    const std::vector<std::unique_ptr<ViewController>>& viewControllers() const { return m_tabs; }
    int selectedIndex() const { return m_selected; }
    // Refuses a disabled tab; returns whether the tab is now selected.
    bool setSelectedIndex(int index);
    ViewController* selectedViewController() const;
    TabBar& tabBar();
    // The items, in tab order (tabBar().items()).
    std::vector<TabBarItem*> items();
    // Navigation controllers call it on push and pop. The bar goes at once: the push that hides
    // it slides the content already.
    void updateBottomBar();

    void loadView() override;
    void layoutInFrame(const Rect& frame) override;

protected:
    void installChildViews() override;
    ViewController* shownChild() const override { return selectedViewController(); }

private:
    void layout();
    bool isBottomBarHidden() const;

    std::vector<std::unique_ptr<ViewController>> m_tabs;
    int m_selected { 0 };
    TabBar* m_bar { nullptr };
    View* m_content { nullptr };
};

}
