#include "app/NextTime.h"

#include "app/CityTimes.h"
#include "calendar/PersianCalendar.h"

namespace tamril {

int NextTime::daysOn(const CityDay& cityDay, int k)
{
    if (k >= 7)
        return 1;
    if (k < 4)
        return 0;
    // Sunset, the evening call and midnight come after noon: one that reads earlier has passed
    // midnight, as they do in a high latitude's summer or on a clock far from its meridian.
    auto time = cityDay.time(k);
    auto noon = cityDay.time(3);
    return time && noon && *time < *noon ? 1 : 0;
}

std::optional<Instant> NextTime::instantOf(const CityDay& cityDay, const DateTimePersian& day, int k)
{
    auto time = cityDay.time(k);
    if (!time)
        return std::nullopt;
    // Abroad, the day holds the times as the city's own clock shows them: no shift of Iran's.
    if (!cityDay.clock.isIran())
        return CityTimes::instantOn(cityDay.clock, cityDay, { day.year(), day.month(), day.day() }, k);
    // As the page shifts them: times 7 and 8 with the day of the year one and two on.
    DateTimePersian shiftDay = day;
    int shiftDays = k == 7 ? 1 : k == 8 ? 2 : 0;
    shiftDay.setDayOfYear(day.dayOfYear() + shiftDays);
    const int shown = shiftDay.shifted(*time);
    long long days = PersianCalendar::daysFromPersian({ day.year(), day.month(), day.day() }) + NextTime::daysOn(cityDay, k);
    return IranTime::instant(PersianCalendar::civilFromDays(days), shown / 60, shown % 60);
}

NextTime NextTime::find(const CityDay& cityDay, const DateTimePersian& day, Instant now, std::span<const int> slots)
{
    for (int k : slots)
        if (auto at = instantOf(cityDay, day, k); at && *at > now)
            return { k, *at };
    // A day whose every time has passed (a polar day has only its noon): nothing is next. A time
    // gone by, marked, would be marked again at once, for ever.
    return {};
}

}
