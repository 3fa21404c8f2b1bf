#include "calendar/DateTimePersian.h"
#include "calendar/PersianCalendar.h"
#include "icons/TimesTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tamril {
namespace {

int minutesOf(const std::string& time)
{
    return std::atoi(time.substr(0, 2).c_str()) * 60 + std::atoi(time.substr(3, 2).c_str());
}

Centre tehran()
{
    Centre centre;
    centre.provinceId = 8;
    centre.centreId = 39;
    centre.name = "تهران";
    centre.latitude = 35.69;
    centre.longitude = 51.39;
    return centre;
}

TEST(TimesTable, OneRowForEveryDayOfTheYearsKeyedByTheCalendar)
{
    // 1403 ends on 30 Esfand, 1404 on 29 Esfand.
    auto rows = TimesTable::compute(tehran(), 1403, 1404);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 366u + 365u);
    EXPECT_EQ(rows->front().date, 14030101);
    EXPECT_EQ((*rows)[365].date, 14031230);
    EXPECT_EQ((*rows)[366].date, 14040101);
    EXPECT_EQ(rows->back().date, 14041229);
    EXPECT_EQ((*rows)[365].nextDate, 14040101);
    EXPECT_EQ(rows->back().nextDate, 14050101);
    long long day = PersianCalendar::daysFromPersian({ 1403, 1, 1 });
    for (const DayTimes& row : *rows) {
        std::string key = DateTimePersian::fromPersian(PersianCalendar::persianFromDays(day++)).getPersianDate();
        ASSERT_EQ(std::to_string(row.date), key);
        ASSERT_EQ(std::to_string(row.nextDate),
            DateTimePersian::fromPersian(PersianCalendar::persianFromDays(day)).getPersianDate());
    }
}

TEST(TimesTable, MidnightIsHalfwayFromSunsetToTheNextDawn)
{
    auto rows = TimesTable::compute(tehran(), 1404, 1404);
    ASSERT_TRUE(rows);
    for (std::size_t i = 0; i + 1 < rows->size(); ++i) {
        const auto& today = (*rows)[i].times;
        const auto& tomorrow = (*rows)[i + 1].times;
        int midpoint = (minutesOf(today[3]) + minutesOf(tomorrow[0]) + 1440) / 2;
        int midnight = minutesOf(today[5]);
        if (midnight < 720)
            midnight += 1440;
        // Each of the three is rounded on its own.
        EXPECT_LE(std::abs(midnight - midpoint), 1) << (*rows)[i].date;
    }
}

TEST(TimesTable, KnownDaysAtTehran)
{
    // On 1 Farvardin 1404 (21 March 2025) noon at 51.39 degrees east is 4.4 minutes after 12:00
    // on the zone meridian, plus the equation of time of -7.2 minutes: 12:11.6.
    auto rows = TimesTable::compute(tehran(), 1404, 1404);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->front().times[2], "12:12");
    // Sunrise and sunset straddle noon by a little over six hours at the equinox.
    int halfDay = (minutesOf(rows->front().times[3]) - minutesOf(rows->front().times[1])) / 2;
    EXPECT_NEAR(halfDay, 6 * 60 + 4, 2);
}

TEST(TimesTable, NothingWhereTheSunDoesNotReachTheDawnDepression)
{
    Centre north = tehran();
    north.latitude = 60;
    EXPECT_FALSE(TimesTable::compute(north, 1404, 1404));
}

}
}
