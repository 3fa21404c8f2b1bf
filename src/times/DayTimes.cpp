#include "times/DayTimes.h"

#include "calendar/DateTimePersian.h"
#include "calendar/PersianCalendar.h"
#include "times/Sun.h"

#include <cmath>

namespace tamril {

namespace {

// The part of the night before sunrise that the dawn call is held within.
double dawnPortion(HighLatitudeRule rule)
{
    switch (rule) {
    case HighLatitudeRule::SeventhOfTheNight:
        return 1.0 / 7.0;
    case HighLatitudeRule::TwilightAngle:
        return -PrayerTimes::dawnAltitude / 60.0;
    case HighLatitudeRule::MiddleOfTheNight:
        break;
    }
    return 0.5;
}

// The evening call's depression is shallow, 4.5 degrees: held by its angle's part of the
// night whatever the rule, it stays well before midnight, which the dawn's rule moves.
constexpr double eveningPortion = -PrayerTimes::eveningAltitude / 60.0;

CivilDate nextDay(const CivilDate& gregorian)
{
    return PersianCalendar::civilFromDays(PersianCalendar::daysFromCivil(gregorian) + 1);
}

// Up or down all day, told by where the sun stands at its transit.
Sky polarSky(const CivilDate& gregorian, double latitude, double transit)
{
    double day = Sun::julianDay(gregorian) + transit;
    double declination = Sun::position(day + Sun::deltaT(day) / 86400.0).declination;
    double altitude = 90.0 - std::abs(latitude - declination);
    return altitude > PrayerTimes::horizonAltitude ? Sky::SunDoesNotSet : Sky::SunDoesNotRise;
}

}

SkyEvents DayTimes::events(const CivilDate& gregorian, double latitude, double longitude, HighLatitudeRule rule)
{
    SkyEvents events;
    const double transit = Sun::transit(gregorian, longitude);
    events.noon = transit;
    events.sunrise = Sun::crossing(gregorian, latitude, longitude, PrayerTimes::horizonAltitude, true, transit);
    events.sunset = Sun::crossing(gregorian, latitude, longitude, PrayerTimes::horizonAltitude, false, transit);
    if (!events.sunrise || !events.sunset) {
        // The day that ends a midnight sun has a sunset but no sunrise of its own, and the like:
        // said by the crossing that is missing.
        if (!events.sunrise && !events.sunset)
            events.sky = polarSky(gregorian, latitude, transit);
        else
            events.sky = events.sunrise ? Sky::SunDoesNotSet : Sky::SunDoesNotRise;
        events.sunrise.reset();
        events.sunset.reset();
        return events;
    }
    events.dawn = Sun::crossing(gregorian, latitude, longitude, PrayerTimes::dawnAltitude, true, transit);
    events.evening = Sun::crossing(gregorian, latitude, longitude, PrayerTimes::eveningAltitude, false, transit);
    if (std::abs(latitude) <= highLatitude)
        return events;

    const CivilDate tomorrow = nextDay(gregorian);
    auto nextSunrise = Sun::crossing(tomorrow, latitude, longitude, PrayerTimes::horizonAltitude, true);
    if (!nextSunrise) {
        // No night to take a part of: what the sky does not give stays missing.
        events.nightEnds = false;
        return events;
    }
    const double night = *nextSunrise + 1.0 - *events.sunset;
    const double earliestDawn = *events.sunrise - dawnPortion(rule) * night;
    if (!events.dawn || earliestDawn > *events.dawn) {
        events.dawn = earliestDawn;
        events.dawnByRule = true;
    }
    const double latestEvening = *events.sunset + eveningPortion * night;
    if (!events.evening || latestEvening < *events.evening) {
        events.evening = latestEvening;
        events.eveningByRule = true;
    }
    return events;
}

DayTimes DayTimes::of(const CivilDate& gregorian, double latitude, double longitude, HighLatitudeRule rule)
{
    const SkyEvents today = events(gregorian, latitude, longitude, rule);
    const SkyEvents tomorrow = events(nextDay(gregorian), latitude, longitude, rule);
    const auto nextDayOf = [](std::optional<double> moment) -> std::optional<double> {
        if (moment)
            return *moment + 1.0;
        return std::nullopt;
    };

    DayTimes times;
    times.m_today = today.sky;
    times.m_tomorrow = tomorrow.sky;
    // Tomorrow's dawn is reckoned from the night after tomorrow's sunset: it lacks a morning
    // when the sun does not rise the day after.
    if (tomorrow.sky == Sky::Ordinary && !tomorrow.nightEnds)
        times.m_dayAfter = events(nextDay(nextDay(gregorian)), latitude, longitude, rule).sky;
    times.m_moments = { today.dawn, today.sunrise, today.noon, today.sunset, today.evening, std::nullopt,
        nextDayOf(tomorrow.dawn), nextDayOf(tomorrow.sunrise) };
    // Religious midnight: halfway from sunset to the next dawn.
    if (today.sunset && tomorrow.dawn)
        times.m_moments[5] = (*today.sunset + *tomorrow.dawn + 1.0) / 2.0;
    times.m_byRule = { today.dawnByRule, false, false, false, today.eveningByRule, tomorrow.dawnByRule,
        tomorrow.dawnByRule, false };
    return times;
}

DayClock DayTimes::clock(double offsetSeconds) const
{
    DayClock clock;
    const auto each = minutes(offsetSeconds);
    for (size_t k = 0; k < each.size(); ++k)
        if (each[k])
            clock[k] = DateTimePersian::timeText(*each[k]);
    return clock;
}

std::array<std::optional<int>, 8> DayTimes::minutes(double offsetSeconds) const
{
    std::array<std::optional<int>, 8> minutes;
    for (size_t k = 0; k < m_moments.size(); ++k)
        if (m_moments[k])
            minutes[k] = PrayerTimes::clockMinutes(*m_moments[k] * 86400.0 + offsetSeconds);
    return minutes;
}

}
