#include "CityDayText.h"
#include "FixtureDatabase.h"

#include "app/DayTable.h"
#include "app/MainViewController.h"
#include "calendar/Clock.h"
#include "store/MyDB.h"

#include <gtest/gtest.h>

namespace tamril {
namespace {

using test::DayTimes;
using test::minutes;

// 1405/2/10 and the day after, for the centre K of province 1 and the centre M of province 2.
const std::string today = "14050210";
const std::string tomorrow = "14050211";

class DayTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::fix(test::persianMoment(1405, 2, 10));
        db.addProvinceWithCentre(1, "استان یک", 10, "کاشمر",
            { { today, { "04:35", "06:02", "13:05", "19:10", "19:28", "23:58" } },
                { tomorrow, { "04:36", "06:03", "13:05", "19:11", "19:29", "23:59" } } });
        db.addProvinceWithCentre(2, "استان دو", 20, "مرند",
            { { today, { "05:00", "06:30", "12:45", "18:50", "19:05", "23:30" } },
                { tomorrow, { "04:59", "06:29", "12:45", "18:51", "19:06", "23:31" } } });
        db.addCity(11, "ایکس", 1, { -3, 2, 0, 0, 1, 0 });
    }
    void TearDown() override { Clock::reset(); }

    const std::vector<CityDay>& build()
    {
        table = DayTable(MyDB::initialize(), CivilDate { 1405, 2, 10 }).read();
        return table;
    }

    test::FixtureDatabase db;
    std::vector<CityDay> table;
};

TEST_F(DayTableTest, NoSelectedCityGivesAnEmptyTable)
{
    EXPECT_TRUE(build().empty());
}

TEST_F(DayTableTest, CentreRowIsReadAsStored)
{
    db.select(10, 1);
    const std::vector<CityDay>& rows = build();
    ASSERT_EQ(rows.size(), 1u);
    CityDay expected = test::cityDay({ { "Name", "کاشمر" }, { "StateID", "10" }, { "Date", today }, { "T1", "04:35" },
        { "T2", "06:02" }, { "T3", "13:05" }, { "T4", "19:10" }, { "T5", "19:28" }, { "T6", "23:58" }, { "T7", "04:36" },
        { "T8", "06:03" } });
    EXPECT_EQ(rows[0], expected);
}

// The centre's times plus the city's offsets; slots 7 and 8 take the offsets of
// T1 and T2, never those of T5 and T6. Selecting the centre too changes nothing for the city.
TEST_F(DayTableTest, NonCentreCityIsDerivedFromItsCentreWhetherOrNotTheCentreIsSelected)
{
    CityDay expected = test::cityDay({ { "Name", "ایکس" }, { "StateID", "10" }, { "Date", today }, { "T1", "4:32" },
        { "T2", "6:4" }, { "T3", "13:5" }, { "T4", "19:10" }, { "T5", "19:29" }, { "T6", "23:58" }, { "T7", "4:33" },
        { "T8", "6:5" } });
    expected.stateID = 11; // its times are its centre's moved, the city its own

    db.select(11, 1);
    ASSERT_EQ(build().size(), 1u);
    EXPECT_EQ(table[0], expected);

    db.select(10, 2);
    const std::vector<CityDay>& rows = build();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "کاشمر");
    EXPECT_EQ(minutes(rows[0], 1), minutes("04:35"));
    EXPECT_EQ(rows[1], expected);
}

// A stored time that is no time of day is missing on the page, also once moved by an offset.
TEST_F(DayTableTest, AStoredTimeThatIsNoTimeOfDayIsMissing)
{
    db.execute("UPDATE tTimes SET T1 = '25:99', T3 = 'abc', T5 = '19:60' WHERE StateID = 10 AND Date = " + today);
    db.select(10, 1);
    db.select(11, 2);
    testing::internal::CaptureStderr();
    const std::vector<CityDay>& rows = build();
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(rows.size(), 2u);
    for (const CityDay& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(minutes(row, 1), minutes(""));
        EXPECT_EQ(minutes(row, 3), minutes(""));
        EXPECT_EQ(minutes(row, 5), minutes(""));
        EXPECT_NE(minutes(row, 2), minutes(""));
    }
    EXPECT_NE(log.find("the stored time '25:99' (T1 of 10 on " + today + ") is no time of day"), std::string::npos) << log;
}

TEST_F(DayTableTest, OffsetsWrapPastMidnightBothWays)
{
    db.addProvinceWithCentre(3, "استان سه", 30, "شهر مرزی",
        { { today, { "00:02", "06:00", "12:00", "18:00", "18:20", "23:58" } },
            { tomorrow, { "00:01", "06:01", "12:00", "18:01", "18:21", "23:57" } } });
    db.addCity(31, "وای", 3, { -5, 0, 0, 0, 0, 5 });
    db.select(31, 1);
    const std::vector<CityDay>& rows = build();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(minutes(rows[0], 1), minutes("23:57"));
    EXPECT_EQ(minutes(rows[0], 6), minutes("0:3"));
    EXPECT_EQ(minutes(rows[0], 7), minutes("23:56"));
}

TEST_F(DayTableTest, PagesComeInOrderingDescending)
{
    db.addCity(21, "پی", 2, { 0, 0, 0, 0, 0, 0 });
    db.select(21, 0);  // P, first in the user's list
    db.select(10, 1);  // Q
    db.select(20, 2);  // R
    const std::vector<CityDay>& rows = build();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "مرند");
    EXPECT_EQ(rows[1].name, "کاشمر");
    EXPECT_EQ(rows[2].name, "پی");
    EXPECT_EQ(minutes(rows[2], 1), minutes("5:0")); // a zero offset leaves the time as it was
}

// Such a city keeps its page with its name; no time is invented for it.
TEST_F(DayTableTest, CityWhoseTimesCannotBeReadKeepsItsPlaceWithEmptyTimes)
{
    // A centre without day rows, of no shipped place the program could compute them for.
    db.addProvinceWithCentre(4, "استان بی‌روز", 29, "بی‌روز");
    db.addProvince(5, "استان بی‌مرکز");
    db.addCity(51, "بی‌مرکز", 5, { 1, 1, 1, 1, 1, 1 });     // a province without a centre
    db.addCityWithoutOffsets(12, "بی‌فاصله", 1);             // a city without an offset row
    db.select(29, 4);
    db.select(51, 3);
    db.select(12, 2);
    db.select(10, 1);
    const std::vector<CityDay>& rows = build();
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i : { 0u, 1u, 2u }) {
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(minutes(rows[i], k), minutes("")) << rows[i].name << " T" << k;
    }
    EXPECT_EQ(rows[0].name, "بی‌روز");
    EXPECT_EQ(rows[1].name, "بی‌مرکز");
    EXPECT_EQ(rows[2].name, "بی‌فاصله");
    EXPECT_EQ(minutes(rows[3], 1), minutes("04:35"));
}

// A build started later (closing the options screen after midnight) still uses `today`.
TEST_F(DayTableTest, BuildUsesTheDayOfTodayNotTheClock)
{
    db.select(10, 1);
    MainViewController controller;
    controller.view();
    Clock::fix(test::persianMoment(1405, 2, 11));
    controller.updateDataSource();
    ASSERT_EQ(controller.datasource().size(), 1u);
    EXPECT_EQ(controller.datasource()[0].date, (CivilDate { 1405, 2, 10 }));
}

TEST_F(DayTableTest, EveryBuildReadsAfresh)
{
    db.select(10, 1);
    DayTable reader(MyDB::initialize(), CivilDate { 1405, 2, 10 });
    reader.read();
    db.execute("UPDATE tTimes SET T1 = '04:40' WHERE StateID = 10 AND Date = " + today);
    db.select(20, 0);
    std::vector<CityDay> rows = reader.read();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(minutes(rows[0], 1), minutes("04:40"));
    EXPECT_EQ(rows[1].name, "مرند");
}


// Many cities share a centre, read once; each still gets its own name and offsets (its row under
// the offsets' key), and a province without a centre, or a city without a province, spoils no
// other city's times.
TEST_F(DayTableTest, CitiesSharingACentreOrLackingOneEachGetTheirOwnTimes)
{
    db.addProvince(5, "استان بی‌مرکز");
    db.addCity(12, "دوازده", 1, { 10, -10, 0, 0, 0, 0 });
    db.addCity(13, "سیزده", 1, { 0, 0, 0, 0, 0, 0 });
    db.addCity(22, "بیست‌ودو", 2, { 1, 1, 1, 1, 1, 1 });
    db.addCity(51, "بی‌مرکز", 5, { 1, 1, 1, 1, 1, 1 });
    db.addCity(52, "بی‌مرکز دو", 5, { 2, 2, 2, 2, 2, 2 });
    db.execute("INSERT INTO tStates(StateID, Name, ParentID, IsCenter) VALUES(61, 'بی‌استان', NULL, 0)");
    db.execute("INSERT INTO tTimes(StateID, Date, T1, T2, T3, T4, T5, T6) VALUES(61, 14000101, 1, 1, 1, 1, 1, 1)");
    // A row of another day beside the offsets, sorting before them, is not taken for them.
    db.execute("INSERT INTO tTimes(StateID, Date, T1, T2, T3, T4, T5, T6) VALUES(13, 13991229, 30, 30, 30, 30, 30, 30)");
    struct Expected {
        int id;
        const char* name;
        const char* stateID;
        const char* t1;
        const char* t2;
    };
    const std::vector<Expected> expected {
        { 11, "ایکس", "10", "4:32", "6:4" },
        { 51, "بی‌مرکز", "51", "", "" },
        { 12, "دوازده", "10", "4:45", "5:52" },
        { 22, "بیست‌ودو", "20", "5:1", "6:31" },
        { 10, "کاشمر", "10", "04:35", "06:02" },
        { 61, "بی‌استان", "61", "", "" },
        { 13, "سیزده", "10", "4:35", "6:2" },
        { 52, "بی‌مرکز دو", "52", "", "" },
        { 20, "مرند", "20", "05:00", "06:30" },
    };
    for (size_t i = 0; i < expected.size(); ++i)
        db.select(expected[i].id, static_cast<int>(expected.size() - i));
    const std::vector<CityDay>& rows = build();
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(std::to_string(rows[i].timesOf), expected[i].stateID);
        EXPECT_EQ(minutes(rows[i], 1), minutes(expected[i].t1));
        EXPECT_EQ(minutes(rows[i], 2), minutes(expected[i].t2));
    }
}


// The fixture is a working copy of the first version: opening it gives it the index that finds
// a province's centre, and its rows stay.
TEST_F(DayTableTest, AWorkingCopyOfTheFirstVersionGainsTheCentreIndexAtOpen)
{
    db.select(11, 1);
    EXPECT_EQ(db.scalar("PRAGMA user_version"), "0");
    EXPECT_EQ(build().size(), 1u);
    EXPECT_NE(db.scalar("PRAGMA user_version"), "0");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'tStates' AND "
                        "sql LIKE '%(ParentID, IsCenter)%'"),
        "1");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tStates"), "5");
    EXPECT_EQ(minutes(table[0], 1), minutes("4:32"));
}

}
}
