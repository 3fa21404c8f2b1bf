#include "app/ComputedDay.h"

#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "times/Centres.h"
#include "times/PrayerTimes.h"

#include <cmath>
#include <cstdio>

namespace tamril {

namespace {

const char* missingReason(const DayTimes& times)
{
    if (times.today() != Sky::Ordinary)
        return times.today() == Sky::SunDoesNotSet ? ComputedDay::noSunset : ComputedDay::noSunrise;
    if (times.tomorrow() != Sky::Ordinary)
        return times.tomorrow() == Sky::SunDoesNotSet ? ComputedDay::noSunsetTomorrow : ComputedDay::noSunriseTomorrow;
    if (times.dayAfter() != Sky::Ordinary)
        return times.dayAfter() == Sky::SunDoesNotSet ? ComputedDay::noSunsetDayAfter : ComputedDay::noSunriseDayAfter;
    return nullptr;
}

std::string degreesText(double degrees)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.5f", degrees);
    return text;
}

// The times, with why some are missing and which the rule placed.
void fill(Row& row, const DayTimes& times, const DayClock& clock)
{
    std::string byRule;
    for (int k = 1; k <= 8; ++k) {
        row["T" + std::to_string(k)] = clock[static_cast<std::size_t>(k - 1)];
        if (times.byRule(k))
            byRule += static_cast<char>('0' + k);
    }
    if (const char* reason = missingReason(times))
        row[ComputedDay::missingColumn] = reason;
    if (!byRule.empty())
        row[ComputedDay::byRuleColumn] = byRule;
}

}

std::optional<Row> ComputedDay::row(int stateID, const std::string& dateKey, const CityPlace& place,
    HighLatitudeRule rule)
{
    if (dateKey.size() != 8)
        return std::nullopt;
    int key = Utility::readInt(dateKey);
    CivilDate persian { key / 10000, key / 100 % 100, key % 100 };
    const CivilDate gregorian = PersianCalendar::civilFromDays(PersianCalendar::daysFromPersian(persian));
    const DayTimes times = DayTimes::of(gregorian, place.latitude, place.longitude, rule);
    Row row { { "StateID", std::to_string(stateID) }, { "Date", dateKey } };
    fill(row, times, times.clock(PrayerTimes::zoneOffsetSeconds));
    return row;
}

void ComputedDay::addPlace(Row& row, const CityPlace& place)
{
    row["Latitude"] = degreesText(place.latitude);
    row["Longitude"] = degreesText(place.longitude);
}

void ComputedDay::addCentrePlace(Row& row, int centreID)
{
    if (const Centre* centre = Centres::find(centreID))
        addPlace(row, { centre->latitude, centre->longitude });
}

std::optional<Row> ComputedDay::row(int stateID, const std::string& dateKey, const CityPlace& place, const ZoneClock& clock,
    HighLatitudeRule rule)
{
    if (clock.isIran())
        return row(stateID, dateKey, place, rule);
    if (dateKey.size() != 8)
        return std::nullopt;
    int key = Utility::readInt(dateKey);
    const long long local = PersianCalendar::daysFromPersian({ key / 10000, key / 100 % 100, key % 100 });
    // The engine's day is a UT date. Far from Greenwich, or on a clock set far from its sun, the
    // noon of one UT date is shown on the day before or after it: take the date whose noon this
    // clock shows on its own day. Noon is had on every day, even one the sun does not rise.
    long long day = local;
    auto times = DayTimes::of(PersianCalendar::civilFromDays(day), place.latitude, place.longitude, rule);
    for (int tries = 0; tries < 2; ++tries) {
        auto noon = Instant(std::chrono::milliseconds(day * 86'400'000LL + std::llround(*times.moments()[2] * 86'400'000.0)));
        long long shownOn = PersianCalendar::daysFromCivil(clock.civil(noon).date);
        if (shownOn == local)
            break;
        day += shownOn < local ? 1 : -1;
        times = DayTimes::of(PersianCalendar::civilFromDays(day), place.latitude, place.longitude, rule);
    }
    // Rounded to the minute as a moment, then read on the clock: a change of the clock between
    // two times moves the later one with it.
    DayClock shown;
    for (size_t k = 0; k < shown.size(); ++k) {
        const auto& moment = times.moments()[k];
        if (!moment)
            continue;
        long long minutes = std::llround(*moment * 1440.0);
        auto civil = clock.civil(Instant(std::chrono::minutes(day * 1440 + minutes)));
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", civil.hour, civil.minute);
        shown[k] = text;
    }
    Row row { { "StateID", std::to_string(stateID) }, { "Date", dateKey }, { "Zone", clock.id() } };
    fill(row, times, shown);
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
