#include "calendar/DateTimePersian.h"
#include "calendar/PersianCalendar.h"

#include <gtest/gtest.h>

#include <memory>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace tamril {
namespace {

struct WorkedExample {
    CivilDate gregorian;
    CivilDate persian;
    int dayOfYear;
    const char* key;
};

// 1993 to 2029 the 33-year rule gives the dates of the old four-year rule; 20 March 2029 is the
// first day where they part, and the official calendar starts 1408 there.
const WorkedExample workedExamples[] = {
    { { 2011, 3, 20 }, { 1389, 12, 29 }, 365, "13891229" },
    { { 2011, 3, 21 }, { 1390, 1, 1 }, 1, "13900101" },
    { { 2011, 8, 2 }, { 1390, 5, 11 }, 135, "13900511" },
    { { 2011, 9, 22 }, { 1390, 6, 31 }, 186, "13900631" },
    { { 2011, 12, 31 }, { 1390, 10, 10 }, 286, "13901010" },
    { { 2012, 1, 1 }, { 1390, 10, 11 }, 287, "13901011" },
    { { 2012, 3, 19 }, { 1390, 12, 29 }, 365, "13901229" },
    { { 2012, 3, 20 }, { 1391, 1, 1 }, 1, "13910101" },
    { { 2013, 1, 1 }, { 1391, 10, 12 }, 288, "13911012" },
    { { 2013, 3, 20 }, { 1391, 12, 30 }, 366, "13911230" },
    { { 2013, 3, 21 }, { 1392, 1, 1 }, 1, "13920101" },
    { { 1993, 3, 21 }, { 1372, 1, 1 }, 1, "13720101" },
    { { 2029, 3, 19 }, { 1407, 12, 29 }, 365, "14071229" },
    { { 2029, 3, 20 }, { 1408, 1, 1 }, 1, "14080101" },
    { { 2029, 3, 21 }, { 1408, 1, 2 }, 2, "14080102" },
};

TEST(PersianCalendarTest, WorkedExamples)
{
    for (const auto& example : workedExamples) {
        SCOPED_TRACE(example.key);
        auto date = DateTimePersian::fromGregorian(example.gregorian);
        EXPECT_EQ(date.year(), example.persian.year);
        EXPECT_EQ(date.month(), example.persian.month);
        EXPECT_EQ(date.day(), example.persian.day);
        EXPECT_EQ(date.dayOfYear(), example.dayOfYear);
        EXPECT_EQ(date.getPersianDate(), example.key);
        EXPECT_EQ(PersianCalendar::toGregorian(example.persian), example.gregorian);
    }
}

TEST(PersianCalendarTest, LeapYearsFollowTheThirtyThreeYearRule)
{
    for (int year : { 1370, 1375, 1379, 1383, 1387, 1391, 1395, 1399, 1403, 1408, 1412 })
        EXPECT_TRUE(PersianCalendar::isLeapYear(year)) << year;
    for (int year : { 1390, 1392, 1401, 1402, 1404, 1405, 1406, 1407 })
        EXPECT_FALSE(PersianCalendar::isLeapYear(year)) << year;
    EXPECT_EQ(PersianCalendar::monthLength(1403, 12), 30);
    EXPECT_EQ(PersianCalendar::monthLength(1404, 12), 29);
    EXPECT_EQ(PersianCalendar::monthLength(1404, 6), 31);
    EXPECT_EQ(PersianCalendar::monthLength(1404, 7), 30);
    EXPECT_EQ(PersianCalendar::daysInYear(1407), 365);
    EXPECT_EQ(PersianCalendar::daysInYear(1408), 366);
}

TEST(PersianCalendarTest, GregorianDayCountsAreProleptic)
{
    EXPECT_EQ(PersianCalendar::daysFromCivil({ 1970, 1, 1 }), 0);
    EXPECT_EQ(PersianCalendar::daysFromCivil({ 2000, 3, 1 }), 11017);
    EXPECT_EQ(PersianCalendar::daysFromCivil({ 1969, 12, 31 }), -1);
    EXPECT_EQ(PersianCalendar::civilFromDays(11016), (CivilDate { 2000, 2, 29 }));
    EXPECT_EQ(PersianCalendar::civilFromDays(PersianCalendar::daysFromCivil({ 2100, 3, 1 }) - 1), (CivilDate { 2100, 2, 28 }));
}

// ICU's Persian calendar uses the same arithmetic, independently written.
TEST(PersianCalendarTest, AgreesWithIcuOnEveryDayFrom1993To2100)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> icuPersian(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("@calendar=persian"), status));
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);

    long long first = PersianCalendar::daysFromCivil({ 1993, 1, 1 });
    long long last = PersianCalendar::daysFromCivil({ 2100, 12, 31 });
    int mismatches = 0;
    for (long long days = first; days <= last && mismatches < 5; ++days) {
        icuPersian->setTime(static_cast<UDate>(days) * 86400000.0 + 43200000.0, status);
        CivilDate expected { icuPersian->get(UCAL_EXTENDED_YEAR, status), icuPersian->get(UCAL_MONTH, status) + 1,
            icuPersian->get(UCAL_DATE, status) };
        int expectedDayOfYear = icuPersian->get(UCAL_DAY_OF_YEAR, status);
        ASSERT_TRUE(U_SUCCESS(status));

        auto gregorian = PersianCalendar::civilFromDays(days);
        auto date = DateTimePersian::fromGregorian(gregorian);
        CivilDate actual { date.year(), date.month(), date.day() };
        if (actual != expected || date.dayOfYear() != expectedDayOfYear
            || PersianCalendar::daysFromPersian(actual) != days) {
            ++mismatches;
            ADD_FAILURE() << gregorian.year << "-" << gregorian.month << "-" << gregorian.day << ": got " << actual.year
                          << "/" << actual.month << "/" << actual.day << " (" << date.dayOfYear() << "), ICU "
                          << expected.year << "/" << expected.month << "/" << expected.day << " (" << expectedDayOfYear
                          << ")";
        }
    }
}

}
}
