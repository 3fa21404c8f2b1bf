#include "FixtureDatabase.h"

#include "app/HijriAdjustment.h"
#include "app/MonthTable.h"
#include "calendar/DateTimePersian.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"

#include <gtest/gtest.h>

#include <map>

namespace tamril {
namespace {

// The month screen's rows: Tehran (39, whose place the program carries) with no stored day, so
// every day is computed, and a city by offsets beside it.
class MonthTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.addProvinceWithCentre(8, "تهران", 39, "تهران");
        db.addCity(70, "ری", 8, { -2, -1, 0, 1, 2, 3 });
    }

    MonthTable build(int stateID, int year, int month)
    {
        auto table = MonthTable::build(stateID, year, month);
        EXPECT_TRUE(table) << (table ? "" : table.error().message);
        return std::move(table).valueOr(MonthTable {});
    }

    test::FixtureDatabase db;
};

// Esfand 1403 is leap (30 days) and holds the first days of Ramadan 1446; the Ramadan day of
// each row is the one its page shows, with the user's adjustment.
TEST_F(MonthTableTest, RowsAreEveryDayWithTheRamadanDayItsPageShows)
{
    std::map<int, int> ramadanDaysWith;
    for (int adjustment : { 1, -2 }) {
        SCOPED_TRACE(adjustment);
        ASSERT_TRUE(MyDB::initialize().ExecuteNonQuery(HijriAdjustment::updateStatement(adjustment)));
        MonthTable table = build(39, 1403, 12);
        ASSERT_EQ(table.days.size(), 30u);
        EXPECT_EQ(table.city, "تهران");
        int ramadanDays = 0;
        for (int day = 1; day <= 30; ++day) {
            const auto& row = table.days[static_cast<size_t>(day - 1)];
            EXPECT_EQ(row.persian, (CivilDate { 1403, 12, day }));
            auto page = DateTimePersian::fromPersian(row.persian);
            EXPECT_EQ(row.ramadanDay, Utility::readInt(page.getHijriDate(adjustment))) << day;
            EXPECT_EQ(row.weekday, (day + 4 - 1) % 7) << day; // 1 Esfand 1403, 19 February 2025, a Wednesday
            ramadanDays += row.ramadanDay > 0;
            for (size_t k = 0; k < 6; ++k) {
                EXPECT_EQ(row.times[k].size(), 5u) << day;
                EXPECT_TRUE(row.instants[k]) << day;
            }
        }
        ramadanDaysWith[adjustment] = ramadanDays;
    }
    // Ramadan began on 1 March 2025, 11 Esfand: three days earlier with -2 than with +1.
    EXPECT_EQ(ramadanDaysWith[1], 19);
    EXPECT_EQ(ramadanDaysWith[-2], 22);
    EXPECT_EQ(build(39, 1404, 12).days.size(), 29u);
}

TEST_F(MonthTableTest, ACityByOffsetsKeepsItsOwnNumberAndMovedTimes)
{
    MonthTable centre = build(39, 1431, 7);
    MonthTable city = build(70, 1431, 7);
    EXPECT_EQ(city.stateID, 70);
    EXPECT_EQ(city.city, "ری");
    ASSERT_EQ(city.days.size(), centre.days.size());
    const int offsets[] = { -2, -1, 0, 1, 2, 3 };
    for (size_t d = 0; d < city.days.size(); ++d)
        for (size_t k = 0; k < 6; ++k)
            EXPECT_EQ(*city.days[d].instants[k] - *centre.days[d].instants[k], std::chrono::minutes(offsets[k]));

    auto unknown = MonthTable::build(999, 1405, 1);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().message, "no city has the number 999");
    EXPECT_FALSE(MonthTable::build(39, 1405, 13));
}

}
}
