#include "calendar/IranTime.h"
#include "calendar/PersianCalendar.h"
#include "calendar/ZoneClock.h"

#include <gtest/gtest.h>

namespace tamril {
namespace {

Instant utc(int year, int month, int day, int hour, int minute)
{
    return Instant(std::chrono::minutes((PersianCalendar::daysFromCivil({ year, month, day }) * 24 + hour) * 60 + minute));
}

TEST(ZoneClockTest, IransZoneAndNoneAreIransClock)
{
    EXPECT_TRUE(ZoneClock::named("Asia/Tehran")->isIran());
    EXPECT_TRUE(ZoneClock::named("")->isIran());
    EXPECT_FALSE(ZoneClock::named("America/Toronto")->isIran());
    EXPECT_FALSE(ZoneClock::named("Mars/Olympus"));
    EXPECT_EQ(ZoneClock().id(), IranTime::timeZone());
}

// Wall times on the days the clocks move: a time of a skipped hour lands after the gap, a time
// of a repeated hour is its first showing, and every other time reads back as it was given.
TEST(ZoneClockTest, TimesAroundTheChangesOfTheClock)
{
    struct Case {
        const char* zone;
        CivilDate date;
        int hour, minute;
        Instant expected;
    };
    const Case cases[] = {
        { "America/Toronto", { 2027, 3, 14 }, 1, 59, utc(2027, 3, 14, 6, 59) },
        { "America/Toronto", { 2027, 3, 14 }, 2, 30, utc(2027, 3, 14, 7, 30) }, // skipped: 03:30 EDT
        { "America/Toronto", { 2027, 3, 14 }, 3, 0, utc(2027, 3, 14, 7, 0) },
        { "America/Toronto", { 2027, 11, 7 }, 1, 30, utc(2027, 11, 7, 5, 30) }, // repeated: the first 01:30
        { "America/Toronto", { 2027, 11, 7 }, 2, 0, utc(2027, 11, 7, 7, 0) },
        { "Europe/Berlin", { 2027, 10, 31 }, 2, 30, utc(2027, 10, 31, 0, 30) },
        { "Europe/Berlin", { 2027, 10, 31 }, 17, 0, utc(2027, 10, 31, 16, 0) },
        { "Australia/Sydney", { 2027, 6, 21 }, 12, 0, utc(2027, 6, 21, 2, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.hour) + ":" + std::to_string(c.minute));
        auto clock = ZoneClock::named(c.zone);
        ASSERT_TRUE(clock);
        Instant at = clock->instant(c.date, c.hour, c.minute);
        EXPECT_EQ(at, c.expected);
        auto back = clock->civil(at);
        if (!(c.hour == 2 && c.minute == 30 && c.date.month == 3)) {
            EXPECT_EQ(back.date, c.date);
            EXPECT_EQ(back.hour, c.hour);
            EXPECT_EQ(back.minute, c.minute);
        }
    }
    EXPECT_EQ(ZoneClock::named("America/Toronto")->offsetMinutes(utc(2027, 3, 14, 6, 59)), -300);
    EXPECT_EQ(ZoneClock::named("America/Toronto")->offsetMinutes(utc(2027, 3, 14, 7, 0)), -240);
    EXPECT_EQ(ZoneClock::named("Asia/Kolkata")->offsetMinutes(utc(2027, 3, 14, 8, 0)), 330);
    EXPECT_EQ(ZoneClock().offsetMinutes(utc(2027, 3, 14, 8, 0)), 210);
}

// Midnight comes on each clock's own: Toronto's after Tehran's, and where a change skips
// midnight (Havana in March) at the first time after it.
TEST(ZoneClockTest, NextMidnightOnEachClock)
{
    const Instant noon = utc(2027, 3, 13, 12, 0);
    EXPECT_EQ(ZoneClock().nextMidnight(noon), utc(2027, 3, 13, 20, 30));
    EXPECT_EQ(ZoneClock::named("America/Toronto")->nextMidnight(noon), utc(2027, 3, 14, 5, 0));
    auto havana = ZoneClock::named("America/Havana");
    Instant afterGap = havana->nextMidnight(utc(2027, 3, 13, 12, 0));
    EXPECT_EQ(havana->civil(afterGap).hour, 1);
    EXPECT_EQ(afterGap, utc(2027, 3, 14, 5, 0));
}

}
}
