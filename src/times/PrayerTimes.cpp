/*
 * Works out a day's eight clock times from the sun's events on that day and the next. day runs
 * events for both dates and clock merges the results; if either date lacks an event, there is no
 * result at all.
 */
#include "times/PrayerTimes.h"

#include "calendar/DateTimePersian.h"
#include "calendar/PersianCalendar.h"
#include "times/Sun.h"

#include <cmath>

namespace tamril {

namespace {

constexpr double secondsPerDay = 86400.0;

// For example, 0.35 of a day is 30240 s, plus 12600 s gives 42840 s, or 11:54. The result is not
// wrapped into the day; clockMinutes does that.
double localSeconds(double utDays)
{
    return utDays * secondsPerDay + PrayerTimes::zoneOffsetSeconds;
}

}

std::optional<SunEvents> PrayerTimes::events(const CivilDate& gregorian, double latitude, double longitude)
{
    double transit = Sun::transit(gregorian, longitude);
    auto dawn = Sun::crossing(gregorian, latitude, longitude, dawnAltitude, true, transit);
    auto sunrise = Sun::crossing(gregorian, latitude, longitude, horizonAltitude, true, transit);
    auto sunset = Sun::crossing(gregorian, latitude, longitude, horizonAltitude, false, transit);
    auto evening = Sun::crossing(gregorian, latitude, longitude, eveningAltitude, false, transit);
    if (!dawn || !sunrise || !sunset || !evening)
        return std::nullopt;
    SunEvents events;
    events.dawn = localSeconds(*dawn);
    events.sunrise = localSeconds(*sunrise);
    events.noon = localSeconds(transit);
    events.sunset = localSeconds(*sunset);
    events.evening = localSeconds(*evening);
    return events;
}

int PrayerTimes::clockMinutes(double seconds)
{
    long long minutes = std::llround(seconds / 60.0);
    // The remainder keeps the sign of a negative count, hence the added 1440: -5 becomes 1435, or
    // 23:55. Rounding comes first, so 86380 s gives 1440 and then 00:00.
    return static_cast<int>(((minutes % 1440) + 1440) % 1440);
}

std::string PrayerTimes::clockText(double seconds)
{
    return DateTimePersian::timeText(clockMinutes(seconds));
}

DayClock PrayerTimes::clock(const SunEvents& today, const SunEvents& tomorrow)
{
    // Tomorrow's dawn counts from its own midnight, so a day is added before halving: sunset at
    // 64800 and dawn at 18000 give 84600, or 23:30.
    return {
        clockText(today.dawn),
        clockText(today.sunrise),
        clockText(today.noon),
        clockText(today.sunset),
        clockText(today.evening),
        clockText((today.sunset + tomorrow.dawn + secondsPerDay) / 2.0),
        clockText(tomorrow.dawn),
        clockText(tomorrow.sunrise),
    };
}

std::optional<DayClock> PrayerTimes::day(const CivilDate& persian, double latitude, double longitude)
{
    // Going through a day count lets the next day cross month and year ends without special cases.
    long long day = PersianCalendar::daysFromPersian(persian);
    auto today = events(PersianCalendar::civilFromDays(day), latitude, longitude);
    if (!today)
        return std::nullopt;
    auto tomorrow = events(PersianCalendar::civilFromDays(day + 1), latitude, longitude);
    if (!tomorrow)
        return std::nullopt;
    return clock(*today, *tomorrow);
}

}
