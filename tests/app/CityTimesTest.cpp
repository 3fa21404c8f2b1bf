#include "FixtureDatabase.h"

#include "app/CityTimes.h"
#include "calendar/DateTimePersian.h"
#include "store/MyDB.h"

#include <gtest/gtest.h>

namespace tamril {
namespace {

// A stored key that is no date sorts among the days of a range that runs into the next month;
// the days stored after it are still read, not taken for days the table lacks.
TEST(CityTimesTest, AStoredKeyThatIsNoDateHidesNoDayAfterIt)
{
    test::FixtureDatabase db;
    const std::array<std::string, 6> times { "04:10", "05:40", "12:05", "18:30", "18:50", "23:20" };
    db.addProvinceWithCentre(1, "کرمان", 8, "کرمان",
        { { "14050131", times }, { "14050132", times }, { "14050201", times }, { "14050202", times } });
    auto city = CityTimes::read(MyDB::initialize(), 8);
    ASSERT_TRUE(city) << city.error().message;
    auto days = city->days(MyDB::initialize(), { 1405, 1, 31 }, 3);
    ASSERT_EQ(days.size(), 3u);
    for (size_t d = 0; d < days.size(); ++d) {
        ASSERT_TRUE(days[d]) << d;
        EXPECT_EQ(days[d]->time(1), DateTimePersian::minutesOfDay("04:10"));
    }
    EXPECT_EQ(days[1]->date, (CivilDate { 1405, 2, 1 }));
    EXPECT_EQ(days[2]->date, (CivilDate { 1405, 2, 2 }));
}

}
}
