#pragma once

#include "app/MainViewController.h"
#include "ui/testing/TestDriver.h"
#include "ui/views/Window.h"

#include <memory>

namespace tamril::test {

// A window whose root is a MainViewController, driven headless on the manual toolkit clock.
// show() makes it key and visible, which loads the view and lets it appear.
class MainScreenHarness {
public:
    MainScreenHarness();
    ~MainScreenHarness();

    void show();
    MainViewController& controller() { return *m_controller; }
    ui::Window& window() { return m_window; }
    ui::TestDriver& driver() { return m_driver; }

private:
    ui::Window m_window;
    ui::TestDriver m_driver { m_window };
    MainViewController* m_controller { nullptr };
};

}
