#pragma once

#include "calendar/Clock.h"

#include <string>

namespace tamril {

// What the status bar shows: the time on Iran's clock, "HH:MM" in Arabic-Indic digits.
class StatusBar {
public:
    static std::string text(Instant moment);
    static std::string text() { return text(Clock::now()); }
};

}
