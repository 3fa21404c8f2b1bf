#include "FixtureDatabase.h"

#include "app/TrayStatus.h"
#include "calendar/Clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tamril {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class TrayStatusTest : public ::testing::Test {
protected:
    TrayStatusTest()
    {
        std::vector<test::DayTimes> days;
        for (int d = 0; d < 3; ++d)
            days.push_back({ test::dateKey(1405, 2, 10, d), { "04:35", "06:02", "13:05", "19:10", "19:28", "23:58" } });
        db.addProvinceWithCentre(1, "خراسان رضوی", 10, "کاشمر", days);
        db.addCity(70, "بردسکن", 1, { -3, 0, 4, 0, 0, 0 });
    }
    static Instant at(int hour, int minute, int second = 0)
    {
        return test::persianMoment(1405, 2, 11, hour, minute) + std::chrono::seconds(second);
    }

    test::FixtureDatabase db;
};

// Over a day: the next of the three calls, then tomorrow's dawn; the time left in whole minutes,
// a started one counted, so that the call itself is never «0 minutes» away.
TEST_F(TrayStatusTest, TheTooltipGivesTheNextCallAndTheTimeLeftOverADay)
{
    db.select(10, 0);
    const std::pair<Instant, const char*> cases[] = {
        { at(0, 0), "اذان صبح ٠٤:٣٥ — ٤ ساعت و ٣٥ دقیقه دیگر" },
        { at(4, 34, 1), "اذان صبح ٠٤:٣٥ — ١ دقیقه دیگر" },
        { at(4, 35), "اذان ظهر ١٣:٠٥ — ٨ ساعت و ٣٠ دقیقه دیگر" },
        { at(10, 49, 30), "اذان ظهر ١٣:٠٥ — ٢ ساعت و ١٦ دقیقه دیگر" },
        { at(12, 5), "اذان ظهر ١٣:٠٥ — ١ ساعت دیگر" },
        { at(13, 4, 59), "اذان ظهر ١٣:٠٥ — ١ دقیقه دیگر" },
        { at(13, 5), "اذان مغرب ١٩:٢٨ — ٦ ساعت و ٢٣ دقیقه دیگر" },
        { at(19, 28), "اذان صبح فردا ٠٤:٣٥ — ٩ ساعت و ٧ دقیقه دیگر" },
        { at(23, 59), "اذان صبح فردا ٠٤:٣٥ — ٤ ساعت و ٣٦ دقیقه دیگر" },
    };
    for (const auto& [now, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(TrayStatus::content(now).toolTip, expected);
    }
}

TEST_F(TrayStatusTest, TheMenuHoldsTheFirstCityAndTodaysSixTimes)
{
    db.select(10, 1);
    db.select(70, 0); // first in the list, though its page is the last
    auto content = TrayStatus::content(at(11, 0));
    EXPECT_EQ(content.heading, "بردسکن");
    EXPECT_THAT(content.times, ElementsAre("اذان صبح ٠٤:٣٢", "طلوع آفتاب ٠٦:٠٢", "اذان ظهر ١٣:٠٩", "غروب آفتاب ١٩:١٠",
                                   "اذان مغرب ١٩:٢٨", "نیمه شب شرعی ٢٣:٥٨"));
    EXPECT_EQ(content.toolTip, "اذان ظهر ١٣:٠٩ — ٢ ساعت و ٩ دقیقه دیگر") << "the city's own offset";
}

TEST_F(TrayStatusTest, NoCityOrNoTimesSaySo)
{
    EXPECT_EQ(TrayStatus::content(at(11, 0)), (ui::TrayContent { "هیچ شهری انتخاب نشده است", "", {} }));

    // A city whose times can't be read: its name, and a dash for each time.
    db.addCityWithoutOffsets(71, "خلیل‌آباد", 1);
    db.select(71, 0);
    auto content = TrayStatus::content(at(11, 0));
    EXPECT_EQ(content.toolTip, "خلیل‌آباد");
    EXPECT_EQ(content.times.front(), "اذان صبح –");
    EXPECT_EQ(content.times.size(), 6u);
}

}
}
