#pragma once

#include "ui/views/Slider.h"

#include <functional>

namespace tamril {

// A settings slider of whole steps: `shown` hears every move of the thumb (the value label
// follows it), `changed` only each step crossed to a new whole value.
void followWholeSteps(ui::Slider& slider, int first, std::function<void(int)> shown, std::function<void(int)> changed);

}
