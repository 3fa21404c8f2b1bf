/*
 * One test stores a text as T3 of a row, reads the row back through CityDay::fromStored and checks
 * the minutes, the date and both state numbers. Standard error is captured around the whole table,
 * because a text that is no time is also reported there.
 */
#include "app/CityDay.h"

#include <gtest/gtest.h>

namespace tamril {
namespace {

// A stored time is read once, in whatever form it was stored; what is no time of day is none.
TEST(CityDayTest, AStoredRowIsReadOnceIntoMinutesAndADate)
{
    const std::pair<const char*, std::optional<int>> cases[] = {
        { "04:35", 4 * 60 + 35 },
        { "4:5", 4 * 60 + 5 },
        { "04:35:59", 4 * 60 + 35 }, // seconds are dropped, never rounded up
        { "0:0", 0 },
        { "23:59", 23 * 60 + 59 },
        { "", std::nullopt },
        { "24:00", std::nullopt },
        { "12:60", std::nullopt },
        { "abc", std::nullopt },
        { "-1:30", std::nullopt },
    };
    // The capture must start before the first row is read; the log taken after the loop then holds
    // the reports of all ten rows together.
    testing::internal::CaptureStderr();
    for (const auto& [stored, minutes] : cases) {
        SCOPED_TRACE(stored);
        CityDay day = CityDay::fromStored({ { "StateID", "39" }, { "Date", "14050210" }, { "T3", stored } });
        EXPECT_EQ(day.time(3), minutes);
        EXPECT_EQ(day.stateID, 39);
        EXPECT_EQ(day.timesOf, 39);
        EXPECT_EQ(day.date, (CivilDate { 1405, 2, 10 }));
        EXPECT_FALSE(day.time(1)) << "a slot the row lacks";
        EXPECT_FALSE(day.lacks(3)) << "a stored day says nothing of the sky";
    }
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("the stored time '12:60' (T3 of 39 on 14050210) is no time of day"), std::string::npos) << log;
    EXPECT_EQ(log.find("the stored time ''"), std::string::npos) << "an empty time is no error";
    // This row has no StateID and no times either, so reading must cope with their absence.
    EXPECT_FALSE(CityDay::fromStored({ { "Date", "" } }).date);
}

}
}
