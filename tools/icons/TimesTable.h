#pragma once

#include "calendar/IranTime.h"
#include "icons/CentreList.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tamril {

// The sun's five events of one day, in seconds since midnight on Iran Standard Time.
struct SunEvents {
    double dawn { 0 };
    double sunrise { 0 };
    double noon { 0 };
    double sunset { 0 };
    double evening { 0 };
};

struct DayTimes {
    int date { 0 }; // the date key as a number, e.g. 14040101
    int nextDate { 0 }; // the key of the calendar's next day, covered or not
    std::array<std::string, 6> times;
};

// The six daily times by the Institute of Geophysics, University of Tehran: dawn at 17.7 degrees
// below the horizon, sunrise and sunset with the upper limb on a sea-level horizon, noon at
// transit, the evening call at 4.5 degrees, religious midnight halfway from sunset to next dawn.
class TimesTable {
public:
    static constexpr int firstYear = 1404;
    static constexpr int lastYear = 1430;
    static constexpr double dawnAltitude = -17.7;
    static constexpr double horizonAltitude = -0.833;
    static constexpr double eveningAltitude = -4.5;
    // Iran Standard Time, UTC+03:30; Iran keeps no summer time any more.
    static constexpr double zoneOffsetSeconds = 3.5 * 3600;

    static std::optional<SunEvents> events(const CivilDate& gregorian, double latitude, double longitude);
    // Rounded to the nearest minute and brought into the day: "%02d:%02d".
    static std::string clockText(double seconds);
    // One row per day of the Solar Hijri years firstYear..lastYear; nothing when some event
    // does not happen at that place.
    static std::optional<std::vector<DayTimes>> compute(const Centre& centre, int fromYear = firstYear,
        int toYear = lastYear);
};

}
