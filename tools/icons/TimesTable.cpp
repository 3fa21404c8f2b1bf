#include "icons/TimesTable.h"

#include "calendar/DateTimePersian.h"
#include "calendar/PersianCalendar.h"

namespace tamril {

std::optional<std::vector<DayTimes>> TimesTable::compute(const Centre& centre, int fromYear, int toYear)
{
    long long first = PersianCalendar::daysFromPersian({ fromYear, 1, 1 });
    long long end = PersianCalendar::daysFromPersian({ toYear + 1, 1, 1 });
    std::vector<DayTimes> rows;
    rows.reserve(static_cast<std::size_t>(end - first));

    // Midnight needs the next day's dawn, so each day's events are kept for the day before it.
    auto eventsOn = [&](long long day) {
        return PrayerTimes::events(PersianCalendar::civilFromDays(day), centre.latitude, centre.longitude);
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
        row.times = PrayerTimes::clock(*today, *tomorrow);
        rows.push_back(std::move(row));
        today = tomorrow;
    }
    return rows;
}

}
