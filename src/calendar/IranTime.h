#pragma once

#include "calendar/Clock.h"

#include <optional>
#include <string>

namespace tamril {

struct CivilDate {
    int year { 0 };
    int month { 0 };
    int day { 0 };
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

struct CivilDateTime {
    CivilDate date;
    int hour { 0 };
    int minute { 0 };
    int second { 0 };
};

// Iran's clock, read through ICU's zone data. The zone is a setting: Asia/Tehran unless the
// environment variable TAMRIL_TIME_ZONE or setTimeZone says otherwise.
class IranTime {
public:
    static std::string timeZone();
    static void setTimeZone(std::string zoneId);
    // Whether the system's zone data knows this id (an unknown one falls back to UTC+03:30).
    static bool isKnownZone(const std::string& zoneId);

    // Gregorian date and time of day of an instant on Iran's clock.
    static CivilDateTime civil(Instant instant);
    // The instant at which Iran's clock shows this Gregorian date and time.
    static Instant instant(const CivilDate& gregorian, int hour, int minute, int second = 0);
    // The instant at which the zone's standard time, its clock without summer time, shows this.
    static Instant standardInstant(const CivilDate& gregorian, int hour, int minute, int second = 0);
    // The next instant after `after` at which Iran's clock shows 00:00.
    static Instant nextMidnight(Instant after);
};

}
