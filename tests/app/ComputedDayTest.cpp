/*
 * Checks which times MainViewController puts on a page when the day table lacks a row: PrayerTimes
 * computes them, stored days win where they exist, and a centre without a known place stays empty.
 * A test prepares the fixture database, calls build() and compares the result with a row that
 * engineRow() makes by asking PrayerTimes directly. The fixed Clock decides the day, so it has to
 * be set before build().
 */
#include "CityDayText.h"
#include "FixtureDatabase.h"

#include "app/CityList.h"
#include "app/ComputedDay.h"
#include "app/MainViewController.h"
#include "calendar/Clock.h"
#include "times/Centres.h"
#include "times/PrayerTimes.h"

#include <gtest/gtest.h>

namespace tamril {
namespace {

// The day table where the table holds no row: the engine's times, in the stored form.
class ComputedDayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 39 is Tehran's key in the shipped table, whose place the program carries.
        db.addProvinceWithCentre(8, "تهران", 39, "تهران");
        db.addProvinceWithCentre(1, "بی‌جا", 10, "بی‌جا");
        Clock::fix(test::persianMoment(1432, 1, 2));
    }
    void TearDown() override { Clock::reset(); }

    // The result refers to the controller's own list, so a row needed after another build has to
    // be copied.
    const std::vector<CityDay>& build()
    {
        controller.view();
        controller.updateDataSource();
        return controller.datasource();
    }

    static Row engineRow(const std::string& name, int stateID, const std::string& key, double latitude, double longitude)
    {
        // The key splits by division: 14320102 gives year 1432, month 1 and day 2.
        int date = std::stoi(key);
        auto clock = PrayerTimes::day({ date / 10000, date / 100 % 100, date % 100 }, latitude, longitude);
        // A function that returns a value cannot use ASSERT_TRUE, so a failed computation is
        // recorded here and the row goes on with empty times.
        EXPECT_TRUE(clock);
        Row row { { "Name", name }, { "StateID", std::to_string(stateID) }, { "Date", key } };
        for (int k = 0; k < 8; ++k)
            row["T" + std::to_string(k + 1)] = clock ? (*clock)[static_cast<std::size_t>(k)] : "";
        return row;
    }
    // A centre's or a city by coordinates' own day carries its place, for the qibla.
    static CityDay placed(const Row& row, double latitude, double longitude)
    {
        CityDay day = test::cityDay(row);
        day.place = ComputedDay::shownPlace({ latitude, longitude });
        return day;
    }

    // Declared before the controller, so the database exists first and is destroyed last.
    test::FixtureDatabase db;
    MainViewController controller;
    const Centre& tehran = *Centres::find(39);
};

TEST_F(ComputedDayTest, ACentreBeyondTheStoredDaysGetsTheEnginesRow)
{
    db.select(39, 1);
    const std::vector<CityDay>& rows = build();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], placed(engineRow("تهران", 39, "14320102", tehran.latitude, tehran.longitude), tehran.latitude,
                           tehran.longitude));

    // A stored day is still read as stored.
    db.addDays(39, { { "14320102", { "04:00", "06:00", "12:00", "18:00", "18:20", "23:00" } },
                       { "14320103", { "04:01", "06:01", "12:00", "18:01", "18:21", "23:01" } } });
    EXPECT_EQ(test::minutes(build()[0], 1), test::minutes("04:00"));
    EXPECT_EQ(test::minutes(build()[0], 7), test::minutes("04:01"));
}

// A working copy of the previous version ends its days with a day that has no next day beside it.
TEST_F(ComputedDayTest, TheLastStoredDayGetsTomorrowsTimesFromTheEngine)
{
    // T7 and T8 are the next day's T1 and T2. With only 14320102 stored there is no row to take
    // them from, while T1 still comes from the table.
    db.addDays(39, { { "14320102", { "04:00", "06:00", "12:00", "18:00", "18:20", "23:00" } } });
    db.select(39, 1);
    CityDay row = build()[0];
    Row computed = engineRow("تهران", 39, "14320102", tehran.latitude, tehran.longitude);
    EXPECT_EQ(test::minutes(row, 1), test::minutes("04:00"));
    EXPECT_EQ(test::minutes(row, 7), test::minutes(computed.at("T7")));
    EXPECT_EQ(test::minutes(row, 8), test::minutes(computed.at("T8")));
}

TEST_F(ComputedDayTest, AnOffsetCityMovesItsCentresComputedTimes)
{
    db.addCity(63, "ری", 8, { -3, 2, 0, 0, 1, 0 });
    db.select(63, 1);
    Row centre = engineRow("ری", 39, "14320102", tehran.latitude, tehran.longitude);
    // Slots 7 and 8 repeat the offsets of T1 and T2, -3 and 2, because they are the same two times
    // a day later.
    const int offsets[8] = { -3, 2, 0, 0, 1, 0, -3, 2 };
    Row moved = centre;
    for (int k = 1; k <= 8; ++k) {
        std::string slot = "T" + std::to_string(k);
        moved[slot] = DateTimePersian::add(centre[slot], std::to_string(offsets[k - 1]));
    }
    CityDay expected = test::cityDay(moved);
    // The row was built under key 39, whose times it uses; the id is the city's own. A city moved
    // by offsets carries no place, so placed() is not used here.
    expected.stateID = 63;
    EXPECT_EQ(build()[0], expected);
}

TEST_F(ComputedDayTest, ACityByCoordinatesHasItsOwnTimesEveryDay)
{
    auto id = CityList::create("فیروزکوه", 8, CityPlace { 35.76, 52.77 });
    ASSERT_TRUE(id);
    EXPECT_EQ(build()[0], placed(engineRow("فیروزکوه", *id, "14320102", 35.76, 52.77), 35.76, 52.77));
    Clock::fix(test::persianMoment(1405, 7, 1));
    // The controller keeps the day it was built for, so refresh() has to take up the day the Clock
    // moved to.
    controller.refresh();
    EXPECT_EQ(controller.datasource()[0], placed(engineRow("فیروزکوه", *id, "14050701", 35.76, 52.77), 35.76, 52.77));
}

TEST_F(ComputedDayTest, ACentreOfNoKnownPlaceWithoutADayKeepsAnEmptyPage)
{
    db.select(10, 1);
    const std::vector<CityDay>& rows = build();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "بی‌جا");
    EXPECT_EQ(test::minutes(rows[0], 1), test::minutes(""));
}

}
}
