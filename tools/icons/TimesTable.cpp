#include "icons/TimesTable.h"

#include "calendar/DateTimePersian.h"
#include "calendar/PersianCalendar.h"
#include "icons/Sun.h"

#include <cmath>
#include <cstdio>

namespace tamril {

namespace {

constexpr double secondsPerDay = 86400.0;

double localSeconds(double utDays)
{
    return utDays * secondsPerDay + TimesTable::zoneOffsetSeconds;
}

}

std::optional<SunEvents> TimesTable::events(const CivilDate& gregorian, double latitude, double longitude)
{
    auto dawn = Sun::crossing(gregorian, latitude, longitude, dawnAltitude, true);
    auto sunrise = Sun::crossing(gregorian, latitude, longitude, horizonAltitude, true);
    auto sunset = Sun::crossing(gregorian, latitude, longitude, horizonAltitude, false);
    auto evening = Sun::crossing(gregorian, latitude, longitude, eveningAltitude, false);
    if (!dawn || !sunrise || !sunset || !evening)
        return std::nullopt;
    SunEvents events;
    events.dawn = localSeconds(*dawn);
    events.sunrise = localSeconds(*sunrise);
    events.noon = localSeconds(Sun::transit(gregorian, longitude));
    events.sunset = localSeconds(*sunset);
    events.evening = localSeconds(*evening);
    return events;
}

std::string TimesTable::clockText(double seconds)
{
    long long minutes = std::llround(seconds / 60.0);
    minutes = ((minutes % 1440) + 1440) % 1440;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
    return text;
}

std::optional<std::vector<DayTimes>> TimesTable::compute(const Centre& centre, int fromYear, int toYear)
{
    long long first = PersianCalendar::daysFromPersian({ fromYear, 1, 1 });
    long long end = PersianCalendar::daysFromPersian({ toYear + 1, 1, 1 });
    std::vector<DayTimes> rows;
    rows.reserve(static_cast<std::size_t>(end - first));

    // Midnight needs the next day's dawn, so each day's events are kept for the day before it.
    auto eventsOn = [&](long long day) {
        return events(PersianCalendar::civilFromDays(day), centre.latitude, centre.longitude);
    };
    auto keyOf = [](long long day) {
        return std::stoi(DateTimePersian::fromPersian(PersianCalendar::persianFromDays(day)).getPersianDate());
    };
    std::optional<SunEvents> today = eventsOn(first);
    for (long long day = first; day < end; ++day) {
        std::optional<SunEvents> tomorrow = eventsOn(day + 1);
        if (!today || !tomorrow)
            return std::nullopt;
        DayTimes row;
        row.date = keyOf(day);
        row.nextDate = keyOf(day + 1);
        row.times = {
            clockText(today->dawn),
            clockText(today->sunrise),
            clockText(today->noon),
            clockText(today->sunset),
            clockText(today->evening),
            clockText((today->sunset + tomorrow->dawn + secondsPerDay) / 2.0),
        };
        rows.push_back(std::move(row));
        today = tomorrow;
    }
    return rows;
}

}
