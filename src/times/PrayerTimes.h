#pragma once

#include "calendar/IranTime.h"

#include <array>
#include <optional>
#include <string>

namespace tamril {

// The sun's five events of one day, in seconds since midnight on Iran Standard Time.
struct SunEvents {
    double dawn { 0 };
    double sunrise { 0 };
    double noon { 0 };
    double sunset { 0 };
    double evening { 0 };
};

// T1 to T8 of a day as stored: dawn call, sunrise, noon call, sunset, evening call, religious
// midnight, and the next day's dawn call and sunrise, each "%02d:%02d".
using DayClock = std::array<std::string, 8>;

// The daily times by the Institute of Geophysics, University of Tehran: dawn at 17.7 degrees
// below the horizon, sunrise and sunset with the upper limb on a sea-level horizon, noon at
// transit, the evening call at 4.5 degrees, religious midnight halfway from sunset to next dawn.
// Times are on Iran Standard Time, the form the stored times take; any summer-time shift is
// added where a time is shown.
class PrayerTimes {
public:
    static constexpr double dawnAltitude = -17.7;
    static constexpr double horizonAltitude = -0.833;
    static constexpr double eveningAltitude = -4.5;
    // Iran Standard Time, UTC+03:30.
    static constexpr double zoneOffsetSeconds = 3.5 * 3600;

    // Latitude north, longitude east, in degrees; nothing when some event does not happen there.
    static std::optional<SunEvents> events(const CivilDate& gregorian, double latitude, double longitude);
    // Rounded to the nearest minute and brought into the day: "%02d:%02d".
    static std::string clockText(double seconds);
    // The same as minutes of the day, 0 to 1439.
    static int clockMinutes(double seconds);
    // A day's times from its own events and the next day's.
    static DayClock clock(const SunEvents& today, const SunEvents& tomorrow);
    // The times of a Solar Hijri day at a place.
    static std::optional<DayClock> day(const CivilDate& persian, double latitude, double longitude);
};

}
