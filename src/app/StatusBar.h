#pragma once

#include "calendar/Clock.h"
#include "calendar/ZoneClock.h"

#include <string>

namespace tamril {

// What the status bar shows: the time on Iran's clock, "HH:MM" in Arabic-Indic digits.
class StatusBar {
public:
    static std::string text(Instant moment);
    // The same on a city's own clock.
    static std::string text(Instant moment, const ZoneClock& clock);
    static std::string text() { return text(Clock::now()); }
};

}
