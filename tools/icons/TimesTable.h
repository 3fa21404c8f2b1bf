#pragma once

#include "times/CentreList.h"
#include "times/PrayerTimes.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tamril {

struct DayTimes {
    int date { 0 }; // the date key as a number, e.g. 14040101
    int nextDate { 0 }; // the key of the calendar's next day, covered or not
    DayClock times; // T1 to T8: the last covered day's T7 and T8 are the next day's, computed too
};

// The centres' days of the shipped table, by the program's own times engine.
class TimesTable {
public:
    static constexpr int firstYear = 1404;
    static constexpr int lastYear = 1430;

    // One row per day of the Solar Hijri years firstYear..lastYear; nothing when some event
    // does not happen at that place.
    static std::optional<std::vector<DayTimes>> compute(const Centre& centre, int fromYear = firstYear,
        int toYear = lastYear);
};

}
