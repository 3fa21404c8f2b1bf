#pragma once

#include "calendar/Clock.h"
#include "calendar/ZoneClock.h"

#include <optional>

namespace tamril {

// The Solar Hijri day `tamril today --date` asks for. Moving the program's clock to that day
// moves Iran's wall clock only: a city far behind Iran would still be on the day before. Each
// page reads its own clock through here, so that every city shows the asked day.
class AskedDay {
public:
    static void set(std::optional<CivilDate> persianDay);
    // `now` itself when no day was asked; else the moment at which `clock` shows the asked day
    // at the time of day it shows at `now`.
    static Instant on(const ZoneClock& clock, Instant now);
};

}
