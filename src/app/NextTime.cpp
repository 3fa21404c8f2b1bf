#include "app/NextTime.h"

#include "app/CityTimes.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"

namespace tamril {

namespace {

std::optional<int> minutesOf(const Row& row, int k)
{
    auto found = row.find("T" + std::to_string(k));
    if (found == row.end())
        return std::nullopt;
    auto colon = found->second.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    return Utility::readInt(found->second.substr(0, colon)) * 60 + Utility::readInt(found->second.substr(colon + 1));
}

}

int NextTime::daysOn(const Row& row, int k)
{
    if (k >= 7)
        return 1;
    if (k < 4)
        return 0;
    // Sunset, the evening call and midnight come after noon: one that reads earlier has passed
    // midnight, as they do in a high latitude's summer or on a clock far from its meridian.
    auto time = minutesOf(row, k);
    auto noon = minutesOf(row, 3);
    return time && noon && *time < *noon ? 1 : 0;
}

std::optional<Instant> NextTime::instantOf(const Row& row, const DateTimePersian& day, int k)
{
    auto found = row.find("T" + std::to_string(k));
    if (found == row.end() || found->second.find(':') == std::string::npos)
        return std::nullopt;
    // Abroad, the Row holds the times as the city's own clock shows them: no shift of Iran's.
    if (auto clock = CityTimes::clockOf(row); !clock.isIran())
        return CityTimes::instantOn(clock, row, { day.year(), day.month(), day.day() }, k);
    // As the page shifts them: times 7 and 8 with the day of the year one and two on.
    DateTimePersian shiftDay = day;
    int shiftDays = k == 7 ? 1 : k == 8 ? 2 : 0;
    shiftDay.setDayOfYear(day.dayOfYear() + shiftDays);
    std::string time = shiftDay.formatHour(found->second);
    auto colon = time.find(':');
    int hour = Utility::readInt(time.substr(0, colon));
    int minute = Utility::readInt(time.substr(colon + 1));
    long long days = PersianCalendar::daysFromPersian({ day.year(), day.month(), day.day() }) + NextTime::daysOn(row, k);
    return IranTime::instant(PersianCalendar::civilFromDays(days), hour, minute);
}

NextTime NextTime::find(const Row& row, const DateTimePersian& day, Instant now, std::span<const int> slots)
{
    for (int k : slots)
        if (auto at = instantOf(row, day, k); at && *at > now)
            return { k, *at };
    // A day whose every time has passed (a polar day has only its noon): nothing is next. A time
    // gone by, marked, would be marked again at once, for ever.
    return {};
}

}
