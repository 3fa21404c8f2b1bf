/*
 * Drives the real interface to a named options screen and returns the window showing it. A test
 * driver taps the same buttons, rows and tabs a user would, and settles after each step so that
 * the next one finds its target in place. The main screen may have opened the options, or the
 * search over them, by itself, so each stage looks at what is showing before it acts.
 */
#include "app/OptionsScreens.h"

#include "app/CustomUITabBarController.h"
#include "app/MainViewController.h"
#include "app/SearchController.h"
#include "app/SelectionController.h"
#include "ui/controllers/NavigationController.h"
#include "ui/platform/Clock.h"
#include "ui/testing/TestDriver.h"

#include <algorithm>

namespace tamril {

const std::vector<std::string>& OptionsScreens::names()
{
    static const std::vector<std::string> screens { "list", "search", "newcity", "settings", "about" };
    return screens;
}

Result<std::unique_ptr<ui::Window>> OptionsScreens::makeScreen(const std::string& name)
{
    const auto& known = names();
    if (std::find(known.begin(), known.end(), name) == known.end())
        return Error { 0, "no options screen is called '" + name + "'" };

    // Animations are stepped to their end at once, from the present moment.
    if (!ui::Clock::isManual())
        ui::Clock::setManual(ui::Clock::now());
    auto window = std::make_unique<ui::Window>();
    ui::TestDriver driver(*window);
    auto controller = std::make_unique<MainViewController>();
    // Taken before the move below; it stays valid because the window then owns the controller.
    auto& main = *controller;
    window->setRootViewController(std::move(controller));
    window->makeKeyAndVisible();
    driver.settle();
    if (!main.modalViewController())
        main.showSelector();
    driver.settle();

    // Tab 0 holds the city list's navigation controller, as loadOptions() sets it up. A missing
    // modal screen or another type there ends in the error below.
    auto* tabs = dynamic_cast<CustomUITabBarController*>(main.modalViewController());
    auto* navigation = tabs ? dynamic_cast<ui::NavigationController*>(tabs->viewControllers().at(0).get()) : nullptr;
    if (!navigation)
        return Error { 0, "the options screen did not open" };
    // Index 0 is the root of the stack, so this is the list even while the search is on top of it.
    auto& list = dynamic_cast<SelectionController&>(*navigation->viewControllers().at(0));
    auto* search = dynamic_cast<SearchController*>(navigation->topViewController());
    // A search already open covers the list and is cancelled first, unless it is the screen
    // wanted.
    if (search && name != "search") {
        driver.tap(search->searchBar()->cancelButton());
        driver.settle();
    } else if (!search && name == "search") {
        auto& bar = navigation->navigationBar();
        driver.tap(bar.convertToWindow(bar.leftButtonFrame().center()));
        driver.settle();
    }

    if (name == "newcity") {
        if (auto* row = list.newCityTable()->cellForRowAtIndexPath({ 0, 0 }))
            driver.tap(*row);
        driver.settle();
    } else if (name == "settings" || name == "about") {
        int index = name == "settings" ? 1 : 2;
        auto& bar = tabs->tabBar();
        driver.tap(bar.convertToWindow(bar.itemFrame(index).center()));
        driver.settle();
        // The tab bar can refuse the switch, so the selected index is checked after the tap.
        if (tabs->selectedIndex() != index)
            return Error { 0, "the " + name + " screen opens only once a city is selected" };
    }
    return window;
}

}
