/*
 * Holds one optional day for the whole process and moves a clock's present moment onto it.
 */
#include "app/AskedDay.h"

#include "calendar/PersianCalendar.h"

namespace tamril {

namespace {

// Set once by the command line before any page is made.
std::optional<CivilDate>& asked()
{
    static std::optional<CivilDate> day;
    return day;
}

}

void AskedDay::set(std::optional<CivilDate> persianDay)
{
    asked() = persianDay;
}

Instant AskedDay::on(const ZoneClock& clock, Instant now)
{
    if (!asked())
        return now;
    const CivilDateTime shown = clock.civil(now);
    const CivilDate gregorian = PersianCalendar::toGregorian(*asked());
    if (shown.date == gregorian)
        return now;
    // Asked for 1400/1/1, a clock showing 2021-03-20 22:15:00 gives its own 2021-03-21 22:15:00.
    return clock.instant(gregorian, shown.hour, shown.minute, shown.second);
}

}
