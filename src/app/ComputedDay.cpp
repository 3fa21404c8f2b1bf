#include "app/ComputedDay.h"

#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "times/Centres.h"
#include "times/PrayerTimes.h"

#include <cmath>
#include <cstdio>

namespace tamril {

std::optional<Row> ComputedDay::row(int stateID, const std::string& dateKey, const CityPlace& place)
{
    if (dateKey.size() != 8)
        return std::nullopt;
    int key = Utility::readInt(dateKey);
    CivilDate persian { key / 10000, key / 100 % 100, key % 100 };
    auto clock = PrayerTimes::day(persian, place.latitude, place.longitude);
    if (!clock)
        return std::nullopt;
    Row row { { "StateID", std::to_string(stateID) }, { "Date", dateKey } };
    for (int k = 1; k <= 8; ++k)
        row["T" + std::to_string(k)] = (*clock)[static_cast<std::size_t>(k - 1)];
    return row;
}

namespace {

// The engine gives moments in seconds from midnight of Iran Standard Time; this is UTC.
double universal(double seconds) { return seconds - PrayerTimes::zoneOffsetSeconds; }

}

std::optional<Row> ComputedDay::row(int stateID, const std::string& dateKey, const CityPlace& place, const ZoneClock& clock)
{
    if (clock.isIran())
        return row(stateID, dateKey, place);
    if (dateKey.size() != 8)
        return std::nullopt;
    int key = Utility::readInt(dateKey);
    const long long local = PersianCalendar::daysFromPersian({ key / 10000, key / 100 % 100, key % 100 });
    // The engine's day is a UT date. Far from Greenwich, or on a clock set far from its sun, the
    // noon of one UT date is shown on the day before or after it: take the date whose noon this
    // clock shows on its own day.
    long long day = local;
    auto today = PrayerTimes::events(PersianCalendar::civilFromDays(day), place.latitude, place.longitude);
    for (int tries = 0; today && tries < 2; ++tries) {
        auto noon = Instant(std::chrono::milliseconds(day * 86'400'000LL + std::llround(universal(today->noon) * 1000)));
        long long shownOn = PersianCalendar::daysFromCivil(clock.civil(noon).date);
        if (shownOn == local)
            break;
        day += shownOn < local ? 1 : -1;
        today = PrayerTimes::events(PersianCalendar::civilFromDays(day), place.latitude, place.longitude);
    }
    if (!today)
        return std::nullopt;
    auto tomorrow = PrayerTimes::events(PersianCalendar::civilFromDays(day + 1), place.latitude, place.longitude);
    if (!today || !tomorrow)
        return std::nullopt;
    // Rounded to the minute as a moment, then read on the clock: a change of the clock between
    // two times moves the later one with it.
    auto shown = [&](long long onDay, double seconds) {
        long long minutes = std::llround(universal(seconds) / 60.0);
        auto civil = clock.civil(Instant(std::chrono::minutes(onDay * 1440 + minutes)));
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", civil.hour, civil.minute);
        return std::string(text);
    };
    const double midnight = (today->sunset + tomorrow->dawn + 86400.0) / 2.0;
    Row row { { "StateID", std::to_string(stateID) }, { "Date", dateKey }, { "Zone", clock.id() },
        { "T1", shown(day, today->dawn) }, { "T2", shown(day, today->sunrise) }, { "T3", shown(day, today->noon) },
        { "T4", shown(day, today->sunset) }, { "T5", shown(day, today->evening) }, { "T6", shown(day, midnight) },
        { "T7", shown(day + 1, tomorrow->dawn) }, { "T8", shown(day + 1, tomorrow->sunrise) } };
    return row;
}

std::optional<Row> ComputedDay::centreRow(int centreID, const std::string& dateKey)
{
    const Centre* centre = Centres::find(centreID);
    if (!centre)
        return std::nullopt;
    return row(centreID, dateKey, { centre->latitude, centre->longitude });
}

void ComputedDay::completeNextDay(Row& row, int centreID)
{
    auto t7 = row.find("T7");
    auto t8 = row.find("T8");
    if ((t7 != row.end() && !t7->second.empty()) || (t8 != row.end() && !t8->second.empty()))
        return;
    auto date = row.find("Date");
    if (date == row.end())
        return;
    if (auto computed = centreRow(centreID, date->second)) {
        row["T7"] = (*computed)["T7"];
        row["T8"] = (*computed)["T8"];
    }
}

}
