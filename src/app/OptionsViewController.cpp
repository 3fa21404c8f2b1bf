/*
 * Loads the tab bar controller on demand: the loader registered for the interface file hands it
 * back through setTabBarControl().
 */
#include "app/OptionsViewController.h"

#include "app/InterfaceFiles.h"
#include "ui/views/InterfaceFile.h"

namespace tamril {

OptionsViewController::OptionsViewController() = default;
OptionsViewController::~OptionsViewController() = default;

CustomUITabBarController* OptionsViewController::tabBarControl()
{
    if (!m_tabBarControl) {
        registerInterfaceFiles();
        ++m_loadCount;
        ui::InterfaceFile::load("OptionsViewController", *this);
    }
    return m_tabBarControl.get();
}

void OptionsViewController::setTabBarControl(std::unique_ptr<CustomUITabBarController> controller)
{
    m_tabBarControl = std::move(controller);
}

// Leaves the pointer null, so a later tabBarControl() loads a new controller and raises the load
// count again.
std::unique_ptr<CustomUITabBarController> OptionsViewController::releaseTabBarControl()
{
    tabBarControl();
    return std::move(m_tabBarControl);
}

}
