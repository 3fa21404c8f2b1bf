/*
 * Gives a test a known starting state: a reset run loop, a manual clock and one visible key
 * window. The destructor gives back the shared loop and clock, so nothing carries over to the next
 * test.
 */
#pragma once

#include "ui/platform/Clock.h"
#include "ui/platform/RunLoop.h"
#include "ui/testing/TestDriver.h"
#include "ui/views/ViewController.h"
#include "ui/views/Window.h"

#include <memory>
#include <optional>

namespace tamril::ui::testing {

// A window whose root controller shows a plain view that a test fills, with a driver on it.
struct ToolkitScreen {
    ToolkitScreen()
    {
        RunLoop::main().reset();
        Clock::setManual(1774094400000);
        window = std::make_unique<Window>();
        window->setRootViewController(std::make_unique<ViewController>());
        window->makeKeyAndVisible();
        driver.emplace(*window);
    }
    ~ToolkitScreen()
    {
        // The driver works on the window, so it goes before the window does.
        driver.reset();
        window.reset();
        RunLoop::main().reset();
        Clock::reset();
    }

    View& root() { return window->rootViewController()->view(); }
    template<typename T> T& add(std::unique_ptr<T> view) { return root().add(std::move(view)); }

    std::unique_ptr<Window> window;
    std::optional<TestDriver> driver;
};

}
