/*
 * Checks the computed times of a day at three levels: the rounding of seconds to clock text, the
 * unrounded events of a civil date, and the eight clock texts of a Persian date. The reference
 * days are compared both as text and in minutes, so a failure shows whether the astronomy or the
 * rounding moved. The remaining tests cover the join between one day and the next, and a latitude
 * where a day has no result.
 */
#include "calendar/PersianCalendar.h"
#include "times/PrayerTimes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tamril {
namespace {

TEST(PrayerTimes, ClockTextRoundsToTheNearestMinuteWithinTheDay)
{
    struct Case {
        double seconds;
        const char* text;
    };
    // Half a minute rounds up, and the result wraps at both ends of the day. 23:59:31 rounds to
    // 24:00 and reads 00:00; -45 seconds is 23:59:15 on the evening before and reads 23:59.
    const Case cases[] = {
        { 0, "00:00" },
        { 29.9, "00:00" },
        { 30.0, "00:01" },
        { 5 * 3600 + 7 * 60 + 29, "05:07" },
        { 5 * 3600 + 7 * 60 + 31, "05:08" },
        { 23 * 3600 + 59 * 60 + 29, "23:59" },
        { 23 * 3600 + 59 * 60 + 31, "00:00" },
        { 86400 + 20 * 60, "00:20" },
        { -45, "23:59" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrayerTimes::clockText(c.seconds), c.text) << c.seconds;
}

struct ReferenceDay {
    const char* place;
    CivilDate persian;
    double latitude;
    double longitude;
    // Eight slots in this order: dawn, sunrise, noon, sunset, evening, midnight, then the next
    // day's dawn and sunrise.
    DayClock clock;
    // The same moments in minutes since midnight, unrounded.
    double minutes[8];
};

// From an independent ephemeris (PyEphem, VSOP87 with its own nutation and Delta T), the sun's
// centre without refraction at the same altitudes; far outside the shipped table's years, at
// Tehran and at Iran's southern and north-western edges.
const ReferenceDay referenceDays[] = {
    { "Tehran", { 1431, 1, 1 }, 35.69, 51.39, { "04:44", "06:07", "12:12", "18:17", "18:35", "23:29", "04:42", "06:06" }, { 283.71, 367.47, 731.71, 1096.52, 1114.60, 1409.35, 282.18, 366.04 } },
    { "Tehran", { 1431, 5, 20 }, 35.69, 51.39, { "03:46", "05:20", "12:10", "18:59", "19:18", "23:23", "03:47", "05:21" }, { 226.31, 319.89, 729.77, 1139.10, 1158.42, 1403.27, 227.43, 320.68 } },
    { "Tehran", { 1450, 1, 1 }, 35.69, 51.39, { "04:43", "06:07", "12:12", "18:17", "18:35", "23:29", "04:42", "06:05" }, { 283.08, 366.88, 731.56, 1096.81, 1114.90, 1409.19, 281.56, 365.45 } },
    { "Tehran", { 1450, 9, 10 }, 35.69, 51.39, { "05:27", "06:55", "11:53", "16:51", "17:11", "23:09", "05:27", "06:56" }, { 326.61, 415.46, 713.36, 1011.05, 1031.01, 1389.22, 327.40, 416.35 } },
    { "Tehran", { 1390, 5, 20 }, 35.69, 51.39, { "03:46", "05:20", "12:10", "18:59", "19:18", "23:23", "03:47", "05:21" }, { 226.14, 319.76, 729.72, 1139.15, 1158.48, 1403.21, 227.26, 320.54 } },
    { "Kish", { 1431, 4, 1 }, 26.53, 53.98, { "03:32", "05:02", "11:56", "18:50", "19:09", "23:11", "03:33", "05:02" }, { 212.32, 301.88, 716.07, 1130.26, 1148.81, 1391.41, 212.56, 302.11 } },
    { "Kish", { 1450, 10, 1 }, 26.53, 53.98, { "05:17", "06:38", "11:53", "17:07", "17:25", "23:12", "05:17", "06:39" }, { 316.94, 398.23, 712.51, 1026.79, 1044.88, 1392.11, 317.43, 398.72 } },
    { "Maku", { 1431, 10, 1 }, 39.29, 44.49, { "06:13", "07:48", "12:30", "17:12", "17:34", "23:43", "06:14", "07:49" }, { 373.35, 468.33, 750.34, 1032.36, 1053.93, 1423.10, 373.84, 468.81 } },
    { "Maku", { 1450, 4, 1 }, 39.29, 44.49, { "03:08", "05:06", "12:34", "20:02", "20:25", "23:35", "03:08", "05:06" }, { 188.12, 306.05, 754.19, 1202.31, 1225.05, 1415.35, 188.40, 306.30 } },
};

TEST(PrayerTimes, AgreesWithAnIndependentEphemerisInAnyYear)
{
    for (const ReferenceDay& reference : referenceDays) {
        SCOPED_TRACE(testing::Message() << reference.place << " " << reference.persian.year << "/"
                                        << reference.persian.month << "/" << reference.persian.day);
        auto clock = PrayerTimes::day(reference.persian, reference.latitude, reference.longitude);
        ASSERT_TRUE(clock);
        // Exact text can be stricter than the tolerance below. The noon of Kish in 1450 is 712.51
        // minutes, just over the half, and reads 11:53; one second less would give 11:52 and fail
        // here, yet pass there.
        EXPECT_EQ(*clock, reference.clock);

        long long day = PersianCalendar::daysFromPersian(reference.persian);
        auto today = PrayerTimes::events(PersianCalendar::civilFromDays(day), reference.latitude, reference.longitude);
        auto tomorrow = PrayerTimes::events(PersianCalendar::civilFromDays(day + 1), reference.latitude, reference.longitude);
        ASSERT_TRUE(today && tomorrow);
        // Each day's events count seconds from that day's own midnight, so the next dawn needs
        // 86400 added before it is averaged with sunset. For the first row, in minutes, (1096.52 +
        // 282.18 + 1440) / 2 = 1409.35, which is 23:29.
        const double moments[8] = { today->dawn, today->sunrise, today->noon, today->sunset, today->evening,
            (today->sunset + tomorrow->dawn + 86400) / 2, tomorrow->dawn, tomorrow->sunrise };
        for (int k = 0; k < 8; ++k) {
            // Brings a midnight that falls after 24:00 back into the range of the reference
            // minutes.
            double minutes = std::fmod(moments[k] / 60, 1440);
            // Six seconds: a tenth of a minute, well within what rounding to the minute needs.
            EXPECT_NEAR(minutes, reference.minutes[k], 0.1) << "T" << k + 1;
        }
    }
}

TEST(PrayerTimes, TomorrowsTimesAreTheNextDaysDawnAndSunriseAcrossMonthsAndYears)
{
    // The ends of a 31-day month and of years. 1408 has a 30th day in its last month, so its 29th
    // is followed by the 30th and only then by a new year.
    const CivilDate days[] = { { 1404, 6, 31 }, { 1408, 12, 29 }, { 1408, 12, 30 }, { 1430, 12, 29 }, { 1449, 12, 29 } };
    for (const CivilDate& persian : days) {
        SCOPED_TRACE(testing::Message() << persian.year << "/" << persian.month << "/" << persian.day);
        // The step to tomorrow is made on the day number, because adding one to the day field
        // would give dates such as 6/32.
        long long day = PersianCalendar::daysFromPersian(persian);
        auto today = PrayerTimes::day(persian, 35.69, 51.39);
        auto tomorrow = PrayerTimes::day(PersianCalendar::persianFromDays(day + 1), 35.69, 51.39);
        ASSERT_TRUE(today && tomorrow);
        EXPECT_EQ((*today)[6], (*tomorrow)[0]);
        EXPECT_EQ((*today)[7], (*tomorrow)[1]);
    }
}

TEST(PrayerTimes, NothingWhereTheSunDoesNotReachTheDawnDepression)
{
    // At 60 degrees north in Tir the sun sinks at most about 6.6 degrees below the horizon.
    EXPECT_FALSE(PrayerTimes::day({ 1404, 4, 1 }, 60, 25));
    // Half a year later at the same place the midnight sun is about 53 degrees down, so the dawn
    // exists and the day is complete.
    EXPECT_TRUE(PrayerTimes::day({ 1404, 10, 1 }, 60, 25));
}

}
}
