#include "app/NextTime.h"

#include "app/CityTimes.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"

namespace tamril {

std::optional<Instant> NextTime::instantOf(const Row& row, const DateTimePersian& day, int k)
{
    auto found = row.find("T" + std::to_string(k));
    if (found == row.end() || found->second.find(':') == std::string::npos)
        return std::nullopt;
    // Abroad, the Row holds the times as the city's own clock shows them: no shift of Iran's.
    if (auto clock = CityTimes::clockOf(row); !clock.isIran())
        return CityTimes::instantOn(clock, { day.year(), day.month(), day.day() }, k, found->second);
    // As the page shifts them: times 7 and 8 with the day of the year one and two on.
    DateTimePersian shiftDay = day;
    int daysOn = k == 7 ? 1 : k == 8 ? 2 : 0;
    shiftDay.setDayOfYear(day.dayOfYear() + daysOn);
    std::string time = shiftDay.formatHour(found->second);
    auto colon = time.find(':');
    int hour = Utility::readInt(time.substr(0, colon));
    int minute = Utility::readInt(time.substr(colon + 1));
    long long days = PersianCalendar::daysFromPersian({ day.year(), day.month(), day.day() }) + (k >= 7 ? 1 : 0);
    return IranTime::instant(PersianCalendar::civilFromDays(days), hour, minute);
}

NextTime NextTime::find(const Row& row, const DateTimePersian& day, Instant now, std::span<const int> slots)
{
    NextTime last;
    for (int k : slots) {
        auto at = instantOf(row, day, k);
        if (!at)
            continue;
        last = { k, *at };
        if (*at > now)
            return last;
    }
    return last;
}

}
