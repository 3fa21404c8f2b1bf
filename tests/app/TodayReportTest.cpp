#include "FixtureDatabase.h"

#include "app/StatusBar.h"
#include "app/TodayReport.h"
#include "calendar/Clock.h"

#include <gtest/gtest.h>

namespace tamril {
namespace {

class TodayReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.addProvinceWithCentre(1, "استان یک", 10, "کاشمر",
            { { "13900520", { "04:35", "06:02", "13:05", "19:10", "19:28", "23:58" } },
                { "13900521", { "04:36", "06:03", "13:05", "19:09", "19:27", "23:57" } } });
        db.addCity(11, "ایکس", 1, { -3, 2, 0, 0, 1, 0 });
    }
    void TearDown() override { Clock::reset(); }

    test::FixtureDatabase db;
};

TEST_F(TodayReportTest, NoSelectedCityIsSaidInBothLanguages)
{
    Clock::fix(test::persianMoment(1390, 5, 20));
    EXPECT_EQ(TodayReport::text(), "هیچ شهری انتخاب نشده است (no city selected)\n");
}

// 20 Mordad 1390 (11 August 2011) is the eleventh of Ramadan, inside the summer-time days of that year.
TEST_F(TodayReportTest, PagesInPageOrderWithWhatTheirLabelsShow)
{
    Clock::fix(test::persianMoment(1390, 5, 20));
    db.select(10, 0);
    db.select(11, 1);
    EXPECT_EQ(TodayReport::text(),
        "ایکس\n"
        "١١ رمضان\n"
        "٢٠ مرداد ١٣٩٠\n"
        "اذان صبح: ٠٥:٣٢\n"
        "طلوع آفتاب: ٠٧:٠٤\n"
        "اذان ظهر: ١٤:٠٥\n"
        "غروب آفتاب: ٢٠:١٠\n"
        "اذان مغرب: ٢٠:٢٩\n"
        "نیمه شب شرعی: ٠٠:٥٨\n"
        "اذان صبح فردا: ٠٥:٣٣\n"
        "طلوع آفتاب فردا: ٠٧:٠٥\n"
        "\n"
        "کاشمر\n"
        "١١ رمضان\n"
        "٢٠ مرداد ١٣٩٠\n"
        "اذان صبح: ٠٥:٣٥\n"
        "طلوع آفتاب: ٠٧:٠٢\n"
        "اذان ظهر: ١٤:٠٥\n"
        "غروب آفتاب: ٢٠:١٠\n"
        "اذان مغرب: ٢٠:٢٨\n"
        "نیمه شب شرعی: ٠٠:٥٨\n"
        "اذان صبح فردا: ٠٥:٣٦\n"
        "طلوع آفتاب فردا: ٠٧:٠٣\n");
}

TEST_F(TodayReportTest, LatinDigitsOnRequestAndEmptyTimesStayEmpty)
{
    Clock::fix(test::persianMoment(1390, 5, 21)); // no row for the day after: T7 and T8 are empty
    db.select(10, 0);
    EXPECT_EQ(TodayReport::text(true),
        "کاشمر\n"
        "12 رمضان\n"
        "21 مرداد 1390\n"
        "اذان صبح: 05:36\n"
        "طلوع آفتاب: 07:03\n"
        "اذان ظهر: 14:05\n"
        "غروب آفتاب: 20:09\n"
        "اذان مغرب: 20:27\n"
        "نیمه شب شرعی: 00:57\n"
        "اذان صبح فردا:\n"
        "طلوع آفتاب فردا:\n");
}

TEST(TodayReportDigitsTest, OnlyArabicIndicDigitsBecomeLatin)
{
    EXPECT_EQ(TodayReport::toLatinDigits("٠١٢٣٤٥٦٧٨٩:۵ ت-٥"), "0123456789:۵ ت-5");
    EXPECT_EQ(TodayReport::toLatinDigits(""), "");
}

TEST(StatusBarTest, ShowsIransClockInArabicIndicDigits)
{
    using namespace std::chrono;
    // 2026-06-21T20:04:59Z is 23:34 in Tehran (+03:30, no summer time since 1401).
    auto moment = time_point_cast<milliseconds>(sys_days(year(2026) / 6 / 21) + hours(20) + minutes(4) + seconds(59));
    EXPECT_EQ(StatusBar::text(moment), "٢٣:٣٤");
    EXPECT_EQ(StatusBar::text(test::persianMoment(1405, 1, 1, 7, 5)), "٠٧:٠٥");
}

}
}
