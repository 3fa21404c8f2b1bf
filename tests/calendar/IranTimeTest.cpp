#include "calendar/Clock.h"
#include "calendar/DateTimePersian.h"
#include "calendar/HijriCalendar.h"
#include "calendar/IranTime.h"

#include <gtest/gtest.h>

#include <thread>

namespace tamril {
namespace {

using namespace std::chrono;

// 2026-03-20T21:00:00Z, given as days and seconds so the test does not lean on the code under test.
Instant utc(int year, unsigned month, unsigned day, int hour, int minute = 0)
{
    sys_days date = std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day);
    return time_point_cast<milliseconds>(date + hours(hour) + minutes(minute));
}

class IranTimeTest : public ::testing::Test {
protected:
    void SetUp() override { m_zone = IranTime::timeZone(); }
    void TearDown() override
    {
        IranTime::setTimeZone(m_zone);
        Clock::reset();
    }

private:
    std::string m_zone;
};

TEST_F(IranTimeTest, TheDateIsTakenOnIransClock)
{
    IranTime::setTimeZone("Asia/Tehran");
    // Tehran is 3:30 ahead of UTC since it stopped moving its clocks.
    auto before = IranTime::civil(utc(2026, 3, 20, 20, 29));
    EXPECT_EQ(before.date, (CivilDate { 2026, 3, 20 }));
    EXPECT_EQ(before.hour, 23);
    EXPECT_EQ(before.minute, 59);
    auto after = IranTime::civil(utc(2026, 3, 20, 21, 0));
    EXPECT_EQ(after.date, (CivilDate { 2026, 3, 21 }));
    EXPECT_EQ(after.hour, 0);
    EXPECT_EQ(after.minute, 30);

    DateTimePersian newYear(utc(2026, 3, 20, 21, 0));
    EXPECT_EQ(newYear.getPersianDate(), "14050101");
    EXPECT_EQ(newYear.dayOfYear(), 1);
    EXPECT_EQ(DateTimePersian(utc(2026, 3, 20, 20, 29)).getPersianDate(), "14041229");
}

TEST_F(IranTimeTest, SummerTimeOfPastYearsComesFromTheZoneData)
{
    IranTime::setTimeZone("Asia/Tehran");
    // 1 July 2020 Tehran kept summer time, UTC+4:30.
    auto civil = IranTime::civil(utc(2020, 7, 1, 0, 0));
    EXPECT_EQ(civil.hour, 4);
    EXPECT_EQ(civil.minute, 30);
    EXPECT_EQ(IranTime::instant({ 2020, 7, 1 }, 4, 30), utc(2020, 7, 1, 0, 0));
}

TEST_F(IranTimeTest, InstantIsTheInverseOfCivil)
{
    IranTime::setTimeZone("Asia/Tehran");
    EXPECT_EQ(IranTime::instant({ 2026, 3, 21 }, 0, 0), utc(2026, 3, 20, 20, 30));
    EXPECT_EQ(IranTime::instant({ 2026, 3, 21 }, 4, 35, 20), utc(2026, 3, 21, 1, 5) + seconds(20));
    auto back = IranTime::civil(IranTime::instant({ 2031, 12, 31 }, 23, 59, 58));
    EXPECT_EQ(back.date, (CivilDate { 2031, 12, 31 }));
    EXPECT_EQ(back.hour, 23);
    EXPECT_EQ(back.minute, 59);
    EXPECT_EQ(back.second, 58);
}

// Before 15 October 1582 as after it, the dates are those of std::chrono and of the Solar Hijri
// arithmetic: Gregorian counted back, never Julian.
TEST_F(IranTimeTest, EarlyDatesAreGregorianCountedBack)
{
    IranTime::setTimeZone("UTC");
    for (CivilDate date : { CivilDate { 1582, 10, 15 }, CivilDate { 1582, 10, 4 }, CivilDate { 1500, 3, 21 },
             CivilDate { 1, 1, 1 } }) {
        SCOPED_TRACE(date.year);
        Instant noon = utc(date.year, static_cast<unsigned>(date.month), static_cast<unsigned>(date.day), 12);
        EXPECT_EQ(IranTime::civil(noon).date, date);
        EXPECT_EQ(IranTime::instant(date, 12, 0), noon);
    }
    // The ten days that the switch to the Julian calendar skips are days of their own.
    EXPECT_NE(HijriCalendar::fromGregorian({ 1582, 10, 5 }), HijriCalendar::fromGregorian({ 1582, 10, 15 }));
}

TEST_F(IranTimeTest, NextMidnightIsStrictlyLater)
{
    IranTime::setTimeZone("Asia/Tehran");
    auto midnight = utc(2026, 3, 20, 20, 30);
    EXPECT_EQ(IranTime::nextMidnight(midnight - milliseconds(1)), midnight);
    EXPECT_EQ(IranTime::nextMidnight(midnight), midnight + hours(24));
    EXPECT_EQ(IranTime::nextMidnight(utc(2026, 3, 20, 9, 0)), midnight);
    EXPECT_EQ(IranTime::nextMidnight(utc(2026, 12, 31, 21, 0)), utc(2027, 1, 1, 20, 30));
}

TEST_F(IranTimeTest, NextMidnightWhenTheClockSkippedIt)
{
    IranTime::setTimeZone("Asia/Tehran");
    // On 22 March 2020 Tehran's clocks went from 00:00 straight to 01:00 (UTC 20:30 on the 21st).
    auto next = IranTime::nextMidnight(utc(2020, 3, 21, 12, 0));
    EXPECT_GT(next, utc(2020, 3, 21, 12, 0));
    EXPECT_LE(next, utc(2020, 3, 21, 20, 30));
    EXPECT_EQ(IranTime::civil(next).date, (CivilDate { 2020, 3, 22 }));
}

TEST_F(IranTimeTest, AnUnknownZoneFallsBackToIranStandardTime)
{
    IranTime::setTimeZone("Nowhere/Atlantis");
    testing::internal::CaptureStderr();
    auto first = IranTime::civil(utc(2020, 7, 1, 0, 0));
    IranTime::civil(utc(2020, 7, 2, 0, 0));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first.hour, 3);
    EXPECT_EQ(first.minute, 30);
    EXPECT_NE(log.find("Nowhere/Atlantis"), std::string::npos);
    EXPECT_EQ(log.find("Nowhere/Atlantis"), log.rfind("Nowhere/Atlantis")) << "logged more than once";
}

TEST_F(IranTimeTest, ADifferentZoneMovesTheDate)
{
    IranTime::setTimeZone("UTC");
    EXPECT_EQ(IranTime::civil(utc(2026, 3, 20, 21, 0)).date, (CivilDate { 2026, 3, 20 }));
    EXPECT_EQ(DateTimePersian(utc(2026, 3, 20, 21, 0)).getPersianDate(), "14041229");
}

TEST_F(IranTimeTest, ClockFixStartAtAndReset)
{
    Clock::fix(utc(2026, 3, 20, 21, 0));
    EXPECT_EQ(Clock::now(), utc(2026, 3, 20, 21, 0));
    std::this_thread::sleep_for(milliseconds(5));
    EXPECT_EQ(Clock::now(), utc(2026, 3, 20, 21, 0));
    IranTime::setTimeZone("Asia/Tehran");
    EXPECT_EQ(DateTimePersian().getPersianDate(), "14050101");

    Clock::startAt(utc(2030, 1, 1, 0));
    auto first = Clock::now();
    std::this_thread::sleep_for(milliseconds(5));
    auto second = Clock::now();
    EXPECT_GE(first, utc(2030, 1, 1, 0));
    EXPECT_LT(first, utc(2030, 1, 1, 0, 1));
    EXPECT_GT(second, first);

    Clock::set([] { return utc(2001, 2, 3, 4); });
    EXPECT_EQ(Clock::now(), utc(2001, 2, 3, 4));

    Clock::reset();
    auto system = time_point_cast<milliseconds>(system_clock::now());
    EXPECT_LT(abs(Clock::now() - system), seconds(5));
}

}
}
