#include "calendar/PersianCalendar.h"
#include "times/Sun.h"
#include "times/PrayerTimes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tamril {
namespace {

double angleDifference(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d;
}

// Worked examples of Meeus, Astronomical Algorithms, 2nd ed.
TEST(Sun, MatchesMeeusWorkedExamples)
{
    // Example 25.a: 1992 October 13.0 TD.
    SolarCoordinates sun = Sun::position(2448908.5);
    EXPECT_NEAR(sun.apparentLongitude, 199.90895, 0.002);
    EXPECT_NEAR(sun.rightAscension, 198.38083, 0.002);
    EXPECT_NEAR(sun.declination, -7.78507, 0.002);

    // Example 12.a: 1987 April 10, 0h UT, mean sidereal time 13h10m46.3668s, and apparent
    // 13h10m46.1351s with that day's nutation.
    EXPECT_NEAR(Sun::apparentSiderealTime(2446895.5, SolarCoordinates {}), 197.693195, 1e-5);
    SolarCoordinates nutation;
    nutation.nutationInLongitude = -3.788 / 3600;
    nutation.trueObliquity = 23.0 + 26.0 / 60 + 36.85 / 3600;
    EXPECT_NEAR(Sun::apparentSiderealTime(2446895.5, nutation), 197.6922296, 1e-5);

    // Example 28.b: the equation of time on 1992 October 13.0 TD is +13m42.6s.
    double ut = 2448908.5 - Sun::deltaT(2448908.5) / 86400;
    EXPECT_NEAR(Sun::equationOfTime(ut), 13.0 + 42.6 / 60, 0.05);
}

// The meridian of 52.5 degrees east keeps Iran Standard Time, so the sun crosses it at 12:00 minus
// the equation of time, whose values are published for every date.
TEST(Sun, TransitAtTheZoneMeridianFollowsTheEquationOfTime)
{
    struct Case {
        CivilDate date;
        double equationMinutes;
        double tolerance;
    };
    const Case cases[] = {
        { { 2025, 2, 11 }, -14.2, 0.15 },
        { { 2025, 11, 3 }, 16.4, 0.15 },
        { { 2025, 4, 15 }, 0.0, 0.3 },
        { { 2025, 6, 13 }, 0.0, 0.3 },
        { { 2025, 9, 1 }, 0.0, 0.3 },
        { { 2025, 12, 25 }, 0.0, 0.3 },
        { { 2050, 2, 11 }, -14.2, 0.15 },
        { { 2050, 11, 3 }, 16.4, 0.15 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.date.year << "-" << c.date.month << "-" << c.date.day);
        double localMinutes = Sun::transit(c.date, 52.5) * 1440 + 210;
        EXPECT_NEAR(localMinutes, 720 - c.equationMinutes, c.tolerance);
        EXPECT_NEAR(Sun::equationOfTime(Sun::julianDay(c.date) + localMinutes / 1440 - 210.0 / 1440),
            c.equationMinutes, c.tolerance);
    }
}

// Published instants (UTC) of the equinoxes and solstices: the sun's apparent longitude is then
// 0, 90, 180 and 270 degrees, and its declination extreme at the solstices.
TEST(Sun, LongitudeAtThePublishedEquinoxesAndSolstices)
{
    struct Case {
        CivilDate date;
        int hour;
        int minute;
        double longitude;
    };
    const Case cases[] = {
        { { 2024, 3, 20 }, 3, 6, 0 },
        { { 2024, 6, 20 }, 20, 51, 90 },
        { { 2024, 9, 22 }, 12, 44, 180 },
        { { 2024, 12, 21 }, 9, 21, 270 },
        { { 2025, 3, 20 }, 9, 1, 0 },
        { { 2025, 6, 21 }, 2, 42, 90 },
        { { 2025, 9, 22 }, 18, 19, 180 },
        { { 2025, 12, 21 }, 15, 3, 270 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.date.year << "-" << c.date.month << "-" << c.date.day);
        double ut = Sun::julianDay(c.date) + (c.hour * 60 + c.minute) / 1440.0;
        SolarCoordinates sun = Sun::position(ut + Sun::deltaT(ut) / 86400);
        // The sun moves 0.01 degree in about 15 minutes: the accuracy of this theory.
        EXPECT_NEAR(angleDifference(sun.apparentLongitude, c.longitude), 0.0, 0.01);
        EXPECT_NEAR(sun.declination, 23.44 * std::sin(c.longitude * std::numbers::pi / 180), 0.01);
    }
}

double dayLengthMinutes(long long day, double latitude, double longitude)
{
    auto events = PrayerTimes::events(PersianCalendar::civilFromDays(day), latitude, longitude);
    EXPECT_TRUE(events);
    return events ? (events->sunset - events->sunrise) / 60 : 0;
}

TEST(Sun, DayLengthIsSymmetricAboutTheSolsticesAndLongerThanHalfADayAtTheEquinox)
{
    const double latitude = 35.69, longitude = 51.39;
    // Solstices within a few hours of noon at Tehran, and no more than 45 days either side:
    // farther out the orbit's eccentricity makes the two halves of the season unequal.
    for (CivilDate solstice : { CivilDate { 2025, 6, 21 }, CivilDate { 2025, 12, 21 }, CivilDate { 2030, 6, 21 } }) {
        long long day = PersianCalendar::daysFromCivil(solstice);
        for (int offset : { 5, 20, 45 }) {
            SCOPED_TRACE(testing::Message() << solstice.year << "-" << solstice.month << " +-" << offset);
            EXPECT_NEAR(dayLengthMinutes(day - offset, latitude, longitude),
                dayLengthMinutes(day + offset, latitude, longitude), 1.0);
        }
    }
    // The upper limb and refraction lengthen the equinox day at 35.7 degrees north by about
    // eight minutes (on the day itself the declination moves, hence the margin).
    for (CivilDate equinox : { CivilDate { 2025, 3, 20 }, CivilDate { 2025, 9, 22 } })
        EXPECT_NEAR(dayLengthMinutes(PersianCalendar::daysFromCivil(equinox), latitude, longitude), 728.5, 1.5);
    // Summer days are long, winter days short, by the well-known amounts at Tehran's latitude.
    EXPECT_NEAR(dayLengthMinutes(PersianCalendar::daysFromCivil({ 2025, 6, 21 }), latitude, longitude), 14 * 60 + 35, 3);
    EXPECT_NEAR(dayLengthMinutes(PersianCalendar::daysFromCivil({ 2025, 12, 21 }), latitude, longitude), 9 * 60 + 45, 3);
}

TEST(Sun, CrossingIsNothingWhereTheSunNeverReachesThatAltitude)
{
    // At 60 degrees north in June the sun sinks at most about 6.6 degrees below the horizon.
    EXPECT_FALSE(Sun::crossing({ 2025, 6, 21 }, 60.0, 25.0, PrayerTimes::dawnAltitude, true));
    EXPECT_TRUE(Sun::crossing({ 2025, 6, 21 }, 60.0, 25.0, PrayerTimes::horizonAltitude, true));
    // Polar night: no sunrise at 75 degrees north in December.
    EXPECT_FALSE(Sun::crossing({ 2025, 12, 21 }, 75.0, 25.0, PrayerTimes::horizonAltitude, false));
}

TEST(Sun, EventsComeInTheirOrderAroundNoon)
{
    for (CivilDate date : { CivilDate { 2025, 1, 1 }, CivilDate { 2025, 6, 21 }, CivilDate { 2051, 3, 20 } }) {
        auto events = PrayerTimes::events(date, 27.18, 56.27);
        ASSERT_TRUE(events);
        EXPECT_LT(events->dawn, events->sunrise);
        EXPECT_LT(events->sunrise, events->noon);
        EXPECT_LT(events->noon, events->sunset);
        EXPECT_LT(events->sunset, events->evening);
        EXPECT_NEAR(events->noon - events->sunrise, events->sunset - events->noon, 60);
    }
}

}
}
