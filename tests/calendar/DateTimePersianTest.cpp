/*
 * Checks the texts DateTimePersian gives for dates, Ramadan days and times of day, mostly by
 * running tables of inputs and expected answers. Dates are built from a Persian date, a Gregorian
 * date, an instant or a day of the year that is set by hand. The last year with summer time is a
 * setting shared by the whole process, so the tests that change it use a fixture that puts it
 * back.
 */
#include "calendar/DateTimePersian.h"
#include "calendar/PersianCalendar.h"

#include <gtest/gtest.h>

namespace tamril {
namespace {

DateTimePersian persian(int year, int month, int day)
{
    return DateTimePersian::fromPersian({ year, month, day });
}

// Starts from 1 Farvardin and replaces only the day of the year; month and day stay at 1. That
// lets the tables pass days outside the year, such as 0, -6 or 368.
DateTimePersian withDayOfYear(int year, int dayOfYear)
{
    auto date = persian(year, 1, 1);
    date.setDayOfYear(dayOfYear);
    return date;
}

// Saves the shared setting before each test and restores it afterwards, even when a check has
// failed. Without this the test of the default year could see a value left by another test.
class LastSummerTimeYear : public ::testing::Test {
protected:
    void SetUp() override { m_saved = DateTimePersian::lastSummerTimeYear(); }
    void TearDown() override { DateTimePersian::setLastSummerTimeYear(m_saved); }

private:
    int m_saved { 0 };
};

TEST(DateTimePersianTest, LongDatePadsTheDayNotTheYear)
{
    EXPECT_EQ(persian(1390, 1, 1).getFullPersianDate(), "01 فروردین 1390");
    EXPECT_EQ(persian(1390, 5, 11).getFullPersianDate(), "11 مرداد 1390");
    // 1391 is a leap year, so Esfand has a 30th day.
    EXPECT_EQ(persian(1391, 12, 30).getFullPersianDate(), "30 اسفند 1391");
    // The compact form pads month and day to two digits: 7 and 9 become 0709.
    EXPECT_EQ(persian(1405, 7, 9).getPersianDate(), "14050709");
    const char* names[] = { "فروردین", "اردیبهشت", "خرداد", "تیر", "مرداد", "شهریور", "مهر", "آبان", "آذر", "دی",
        "بهمن", "اسفند" };
    // Months count from 1, the array from 0.
    for (int month = 1; month <= 12; ++month)
        EXPECT_STREQ(DateTimePersian::monthName(month), names[month - 1]);
}

// Ramadan 1432 began in Iran on 1 August 2011, day 134 of 1390, and had 30 days.
TEST(DateTimePersianTest, RamadanDayAndWeekdayFollowDayOfYear)
{
    struct Case {
        int dayOfYear;
        const char* ramadan;
        const char* weekday;
    };
    // The 30 days run from 134 to 163, and the days on either side, 133 and 164, give an empty
    // text. So do days that lie outside the 365 of 1390.
    const Case cases[] = {
        { 1, "", "جمعه" },
        { 2, "", "شنبه" },
        { 5, "", "سه شنبه" },
        { 8, "", "جمعه" },
        { 133, "", "پنجشنبه" },
        { 134, "1 رمضان", "جمعه" },
        { 135, "2 رمضان", "شنبه" },
        { 163, "30 رمضان", "شنبه" },
        { 164, "", "یکشنبه" },
        { 165, "", "دوشنبه" },
        { 366, "", "شنبه" },
        { 367, "", "یکشنبه" },
        { 368, "", "دوشنبه" },
        { 0, "", "پنجشنبه" },
        { -6, "", "جمعه" },
    };
    for (const auto& c : cases) {
        auto date = withDayOfYear(1390, c.dayOfYear);
        EXPECT_EQ(date.getHijriDate(), c.ramadan) << c.dayOfYear;
        EXPECT_EQ(date.getDayOffWeek(), c.weekday) << c.dayOfYear;
    }
}

// Iran's first days of Ramadan 1444 to 1447, each announced after the crescent was sighted, and
// the days around them; 10 August 2026 lies in Safar 1448.
TEST(DateTimePersianTest, RamadanDayFollowsTheLunarCalendarWithTheDefaultAdjustment)
{
    struct Case {
        CivilDate gregorian;
        const char* ramadan;
    };
    // For 1447, day 1 is 19 February, so 5 March is day 15 (ten days in February and five in
    // March) and 20 March is day 30; the next day is empty again.
    const Case cases[] = {
        { { 2023, 3, 22 }, "" },
        { { 2023, 3, 23 }, "1 رمضان" },
        { { 2024, 3, 11 }, "" },
        { { 2024, 3, 12 }, "1 رمضان" },
        { { 2025, 3, 1 }, "" },
        { { 2025, 3, 2 }, "1 رمضان" },
        { { 2026, 2, 18 }, "" },
        { { 2026, 2, 19 }, "1 رمضان" },
        { { 2026, 3, 5 }, "15 رمضان" },
        { { 2026, 3, 20 }, "30 رمضان" },
        { { 2026, 3, 21 }, "" },
        { { 2026, 8, 10 }, "" },
    };
    for (const auto& c : cases) {
        // Called without an argument, getHijriDate uses the default adjustment. For 1447 it gives
        // the same first day as an adjustment of 1 in the next test.
        auto date = DateTimePersian::fromGregorian(c.gregorian);
        EXPECT_EQ(date.getHijriDate(), c.ramadan) << c.gregorian.year << "-" << c.gregorian.month << "-" << c.gregorian.day;
    }
}

TEST(DateTimePersianTest, TheAdjustmentMovesTheRamadanDays)
{
    struct Case {
        int adjustment;
        CivilDate firstDay;
    };
    // The computed first day of Ramadan 1447 is 18 February 2026.
    const Case cases[] = {
        { -2, { 2026, 2, 16 } },
        { -1, { 2026, 2, 17 } },
        { 0, { 2026, 2, 18 } },
        { 1, { 2026, 2, 19 } },
        { 2, { 2026, 2, 20 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("adjustment " + std::to_string(c.adjustment));
        auto first = DateTimePersian::fromGregorian(c.firstDay);
        // The day before is found through a day number, so the step back would also hold across
        // the start of a month or year.
        auto before = DateTimePersian::fromGregorian(PersianCalendar::civilFromDays(PersianCalendar::daysFromCivil(c.firstDay) - 1));
        EXPECT_EQ(first.getHijriDate(c.adjustment), "1 رمضان");
        // An empty answer the day before shows that the whole month has moved, not just the label
        // of one day.
        EXPECT_EQ(before.getHijriDate(c.adjustment), "");
    }
}

// The day is Iran's: half an hour after midnight in Tehran it is still the evening before in UTC.
TEST(DateTimePersianTest, RamadanDayIsTakenOnIransClock)
{
    // The two instants are 20:00 and 21:00 UTC on the same 18 February, so a day taken in UTC
    // could not tell them apart.
    EXPECT_EQ(DateTimePersian(IranTime::instant({ 2026, 2, 18 }, 23, 30)).getHijriDate(), "");
    EXPECT_EQ(DateTimePersian(IranTime::instant({ 2026, 2, 19 }, 0, 30)).getHijriDate(), "1 رمضان");
}

TEST(DateTimePersianTest, SetDayOfYearMovesOnlyTheDayOfYearAnswers)
{
    auto date = persian(1390, 5, 9);
    // Four months of 31 days and 9 days make 133, the day before Ramadan in the table above;
    // adding one crosses into it.
    ASSERT_EQ(date.dayOfYear(), 133);
    EXPECT_EQ(date.getHijriDate(), "");
    date.setDayOfYear(date.dayOfYear() + 1);
    EXPECT_EQ(date.getHijriDate(), "1 رمضان");
    EXPECT_EQ(date.getDayOffWeek(), "جمعه");
    EXPECT_EQ(date.getPersianDate(), "13900509");
    EXPECT_EQ(date.getFullPersianDate(), "09 مرداد 1390");
    EXPECT_EQ(date.month(), 5);
    EXPECT_EQ(date.day(), 9);
}

TEST(DateTimePersianTest, OnlyHoursAndMinutesWithinADayAreATimeOfDay)
{
    // Hours and minutes may have one or two digits, and seconds are optional.
    for (const char* time : { "0:0", "5:7", "04:35", "23:59", "04:35:00", "7:05:59" })
        EXPECT_TRUE(DateTimePersian::isTimeOfDay(time)) << time;
    // Each text breaks one rule or more: a range, a missing or extra part, a third digit, a space,
    // another separator, or digits that are not Latin.
    for (const char* time : { "", "abc", "25:99", "24:00", "12:60", "12", "12:", ":30", "-1:30", "1:2:3:4", "004:35",
             "4:350", " 4:35", "4:35 ", "4.35", "04:35:60", "٠٤:٣٥" })
        EXPECT_FALSE(DateTimePersian::isTimeOfDay(time)) << time;
}

TEST(DateTimePersianTest, AddWrapsAroundMidnightAndDropsLeadingZeros)
{
    struct Case {
        const char* time;
        // Minutes, as text, with an optional sign.
        const char* offset;
        const char* expected;
    };
    // Worked in minutes of the day: 04:35 is 275, less 40 is 235, or 3:55. Offsets beyond a day
    // wrap: -4321 is three days and one minute back, so 0:0 becomes 23:59. Seconds are dropped,
    // and an offset that is empty or not a number counts as 0.
    const Case cases[] = {
        { "04:35", "-40", "3:55" },
        { "23:50", "15", "0:5" },
        { "0:10", "-15", "23:55" },
        { "04:05", "0", "4:5" },
        { "04:35:20", "5", "4:40" },
        { "04:35", "", "4:35" },
        { "04:35", " +5", "4:40" },
        { "12:00", "-1440", "12:0" },
        { "12:00", "2885", "12:5" },
        { "0:0", "-4321", "23:59" },
        { " 4: 5", "x", "4:5" },
        { ":30", "0", "0:30" },
        // No time can be read from a text without ":": it comes back as it was.
        { "", "5", "" },
        { "0435", "5", "0435" },
        { "--", "5", "--" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimePersian::add(c.time, c.offset), c.expected) << c.time << " + " << c.offset;
}

TEST_F(LastSummerTimeYear, FormatHourShiftsDaysOneTo185UpToTheLastSummerTimeYear)
{
    // Set here so that the table does not depend on the value the process started with.
    DateTimePersian::setLastSummerTimeYear(1401);
    struct Case {
        int year;
        int dayOfYear;
        const char* time;
        const char* expected;
    };
    // A shifted time gains an hour and comes back as two-digit hours and minutes without seconds,
    // so 4:5 becomes 05:05 and 23:40 wraps to 00:40. A time that is not shifted comes back exactly
    // as given, 4:5 included. The limits are tested from both sides: days 185 and 186, and years
    // 1401 and 1402.
    const Case cases[] = {
        { 1390, 1, "04:35", "05:35" },
        { 1390, 184, "04:35", "05:35" },
        { 1390, 185, "04:35", "05:35" },
        { 1390, 185, "4:5", "05:05" },
        { 1390, 185, "23:40", "00:40" },
        { 1390, 185, "12:07:59", "13:07" },
        { 1390, 186, "4:5", "4:5" },
        { 1390, 186, "04:35", "04:35" },
        { 1390, 187, "04:35", "04:35" },
        { 1390, 0, "04:35", "04:35" },
        { 1390, 366, "4:5", "4:5" },
        { 1401, 100, "4:5", "05:05" },
        { 1402, 100, "4:5", "4:5" },
        { 1405, 1, "04:35", "04:35" },
        { 1405, 100, "4:5", "4:5" },
        // Nothing to shift in a text without ":".
        { 1390, 100, "", "" },
        { 1390, 100, "0435", "0435" },
    };
    for (const auto& c : cases) {
        auto date = withDayOfYear(c.year, c.dayOfYear);
        EXPECT_EQ(date.formatHour(c.time), c.expected) << c.year << " day " << c.dayOfYear << " " << c.time;
    }
}

TEST_F(LastSummerTimeYear, TheSettingMovesTheLastShiftedYear)
{
    auto date = withDayOfYear(1405, 10);
    EXPECT_EQ(date.formatHour("06:00"), "06:00");
    // The same date object answers differently after this, so the setting is read when formatHour
    // is called, not when the date is made.
    DateTimePersian::setLastSummerTimeYear(1405);
    EXPECT_EQ(date.formatHour("06:00"), "07:00");
    // The limit can also move back: with 1389 as the last year, 1390 is no longer shifted.
    DateTimePersian::setLastSummerTimeYear(1389);
    EXPECT_EQ(withDayOfYear(1390, 10).formatHour("06:00"), "06:00");
}

TEST(DateTimePersianTest, TheDefaultLastSummerTimeYearIs1401)
{
    // The environment variable replaces the default, so there would be nothing to check.
    if (std::getenv("TAMRIL_LAST_SUMMER_TIME_YEAR"))
        GTEST_SKIP() << "TAMRIL_LAST_SUMMER_TIME_YEAR is set";
    EXPECT_EQ(DateTimePersian::lastSummerTimeYear(), 1401);
}

}
}
