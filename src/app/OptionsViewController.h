#pragma once

#include "app/CustomUITabBarController.h"
#include "ui/views/ViewController.h"

#include <memory>

namespace tamril {

// Owns the interface file "OptionsViewController" and hands out the tab bar controller in it.
class OptionsViewController : public ui::ViewController {
public:
    OptionsViewController();
    ~OptionsViewController() override;
    const char* className() const override { return "OptionsViewController"; }

    // Loads the interface file on first use; later calls return the same controller.
    CustomUITabBarController* tabBarControl();
    void setTabBarControl(std::unique_ptr<CustomUITabBarController> controller);
    // Gives the tab bar controller to whoever presents it (loading it first if need be).
    std::unique_ptr<CustomUITabBarController> releaseTabBarControl();

    int loadCount() const { return m_loadCount; }

private:
    std::unique_ptr<CustomUITabBarController> m_tabBarControl;
    int m_loadCount { 0 };
};

}
