#include "app/ComputedDay.h"

#include "calendar/PersianCalendar.h"
#include "times/Centres.h"
#include "times/PrayerTimes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tamril {

namespace {

CityDay::Missing missingReason(const DayTimes& times)
{
    using Missing = CityDay::Missing;
    if (times.today() != Sky::Ordinary)
        return times.today() == Sky::SunDoesNotSet ? Missing::NoSunset : Missing::NoSunrise;
    if (times.tomorrow() != Sky::Ordinary)
        return times.tomorrow() == Sky::SunDoesNotSet ? Missing::NoSunsetTomorrow : Missing::NoSunriseTomorrow;
    if (times.dayAfter() != Sky::Ordinary)
        return times.dayAfter() == Sky::SunDoesNotSet ? Missing::NoSunsetDayAfter : Missing::NoSunriseDayAfter;
    return Missing::None;
}

double fiveDecimals(double degrees)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.5f", degrees);
    return std::strtod(text, nullptr);
}

// The times, with why some are missing and which the rule placed.
CityDay dayOf(int stateID, const CivilDate& persian, const DayTimes& times, const std::array<std::optional<int>, 8>& minutes)
{
    CityDay day;
    day.stateID = stateID;
    day.timesOf = stateID;
    day.date = persian;
    day.times = minutes;
    for (int k = 1; k <= CityDay::timeCount; ++k)
        day.byRule[static_cast<size_t>(k - 1)] = times.byRule(k);
    day.missing = missingReason(times);
    return day;
}

}

CityDay ComputedDay::day(int stateID, const CivilDate& persian, const CityPlace& place, HighLatitudeRule rule)
{
    const CivilDate gregorian = PersianCalendar::civilFromDays(PersianCalendar::daysFromPersian(persian));
    const DayTimes times = DayTimes::of(gregorian, place.latitude, place.longitude, rule);
    return dayOf(stateID, persian, times, times.minutes(PrayerTimes::zoneOffsetSeconds));
}

CityPlace ComputedDay::shownPlace(const CityPlace& place)
{
    return { fiveDecimals(place.latitude), fiveDecimals(place.longitude) };
}

std::optional<CityPlace> ComputedDay::centrePlace(int centreID)
{
    if (const Centre* centre = Centres::find(centreID))
        return CityPlace { centre->latitude, centre->longitude };
    return std::nullopt;
}

CityDay ComputedDay::day(int stateID, const CivilDate& persian, const CityPlace& place, const ZoneClock& clock,
    HighLatitudeRule rule)
{
    if (clock.isIran())
        return day(stateID, persian, place, rule);
    const long long local = PersianCalendar::daysFromPersian(persian);
    // The engine's day is a UT date. Far from Greenwich, or on a clock set far from its sun, the
    // noon of one UT date is shown on the day before or after it: take the date whose noon this
    // clock shows on its own day. Noon is had on every day, even one the sun does not rise.
    long long date = local;
    auto times = DayTimes::of(PersianCalendar::civilFromDays(date), place.latitude, place.longitude, rule);
    for (int tries = 0; tries < 2; ++tries) {
        auto noon = Instant(std::chrono::milliseconds(date * 86'400'000LL + std::llround(*times.moments()[2] * 86'400'000.0)));
        long long shownOn = PersianCalendar::daysFromCivil(clock.civil(noon).date);
        if (shownOn == local)
            break;
        date += shownOn < local ? 1 : -1;
        times = DayTimes::of(PersianCalendar::civilFromDays(date), place.latitude, place.longitude, rule);
    }
    // Rounded to the minute as a moment, then read on the clock: a change of the clock between
    // two times moves the later one with it.
    std::array<std::optional<int>, 8> shown;
    for (size_t k = 0; k < shown.size(); ++k) {
        const auto& moment = times.moments()[k];
        if (!moment)
            continue;
        long long minutes = std::llround(*moment * 1440.0);
        auto civil = clock.civil(Instant(std::chrono::minutes(date * 1440 + minutes)));
        shown[k] = civil.hour * 60 + civil.minute;
    }
    CityDay result = dayOf(stateID, persian, times, shown);
    result.clock = clock;
    return result;
}

std::optional<CityDay> ComputedDay::centreDay(int centreID, const CivilDate& persian)
{
    auto place = centrePlace(centreID);
    if (!place)
        return std::nullopt;
    return day(centreID, persian, *place);
}

void ComputedDay::completeNextDay(CityDay& day, int centreID)
{
    if (day.time(7) || day.time(8) || !day.date)
        return;
    if (auto computed = centreDay(centreID, *day.date)) {
        day.setTime(7, computed->time(7));
        day.setTime(8, computed->time(8));
    }
}

}
