/*
 * Decides for the options screen's tabs together whether Escape or a close may go ahead. Both
 * methods walk the tabs in order and stop at the first screen that settles the answer: the city
 * list's Done button for cancelAction, a screen that refuses to leave for mayClose.
 */
#include "app/CustomUITabBarController.h"

#include "app/SelectionController.h"
#include "ui/controllers/NavigationController.h"

namespace tamril {

void CustomUITabBarController::viewDidLoad()
{
    ui::TabBarController::viewDidLoad();
    view().setLayoutDirection(ui::LayoutDirection::RightToLeft);
}

bool CustomUITabBarController::cancelAction()
{
    for (auto& tab : viewControllers()) {
        auto* navigation = dynamic_cast<ui::NavigationController*>(tab.get());
        if (!navigation || navigation->viewControllers().empty())
            continue;
        auto* list = dynamic_cast<SelectionController*>(navigation->viewControllers().front().get());
        if (!list)
            continue;
        ui::BarButtonItem* done = list->btnDone();
        // A disabled Done ends the search: Escape is reported as not handled and later tabs aren't
        // tried.
        if (!done || !done->isEnabled())
            return false;
        done->trigger();
        return true;
    }
    return false;
}

bool CustomUITabBarController::mayClose(const std::function<void()>& close)
{
    const auto& tabs = viewControllers();
    for (size_t i = 0; i < tabs.size(); ++i) {
        std::vector<ui::ViewController*> screens { tabs[i].get() };
        if (auto* navigation = dynamic_cast<ui::NavigationController*>(tabs[i].get())) {
            screens.clear();
            // The top of the stack is asked first, so a pushed screen answers before the one
            // beneath it.
            for (auto it = navigation->viewControllers().rbegin(); it != navigation->viewControllers().rend(); ++it)
                screens.push_back(it->get());
        }
        for (ui::ViewController* screen : screens)
            if (!screen->mayLeave(close)) {
                // The refusing screen's tab comes forward; the screens after it aren't asked in
                // this pass.
                setSelectedIndex(static_cast<int>(i));
                return false;
            }
    }
    return true;
}

}
