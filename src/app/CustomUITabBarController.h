#pragma once

#include "app/SelectionControllerDelegate.h"
#include "ui/controllers/TabBarController.h"

namespace tamril {

// The options screen's tabs, and whom to tell when the user is done with them.
class CustomUITabBarController : public ui::TabBarController {
public:
    const char* className() const override { return "CustomUITabBarController"; }

    // The screen that presented the options screen; it owns this controller, so it outlives it.
    SelectionControllerDelegate* parentDelegate() const { return m_parentDelegate; }
    void setParentDelegate(SelectionControllerDelegate* delegate) { m_parentDelegate = delegate; }
    // Escape on a tab's first screen leaves the options screen as the city list's Done does,
    // while Done may be used (a city is chosen).
    bool cancelAction() override;
    // Whether every screen of every tab lets the options screen close now; a screen with changes
    // not saved asks the user, its tab shown, and `close` is called again once they have chosen.
    bool mayClose(const std::function<void()>& close);
    // The options screens read right to left: their bars, rows and controls mirrored.
    void viewDidLoad() override;

private:
    SelectionControllerDelegate* m_parentDelegate { nullptr };
};

}
