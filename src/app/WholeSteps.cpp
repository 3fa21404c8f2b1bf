/*
 * Rounds the slider's value to the nearest whole step and remembers the last one inside the
 * handler: from 3, moves to 3.4, 3.6 and 3.8 report one change, to 4.
 */
#include "app/WholeSteps.h"

#include <cmath>

namespace tamril {

void followWholeSteps(ui::Slider& slider, int first, std::function<void(int)> shown, std::function<void(int)> changed)
{
    slider.addTarget(
        [shown = std::move(shown), changed = std::move(changed), last = first](ui::Control& sender) mutable {
            int now = static_cast<int>(std::lround(static_cast<ui::Slider&>(sender).value()));
            shown(now);
            if (now == last)
                return;
            last = now;
            changed(now);
        },
        ui::ControlEvent::ValueChanged);
}

}
