#include "app/CustomUITabBarController.h"

#include "app/SelectionController.h"
#include "ui/NavigationController.h"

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
        if (!done || !done->isEnabled())
            return false;
        done->trigger();
        return true;
    }
    return false;
}

}
