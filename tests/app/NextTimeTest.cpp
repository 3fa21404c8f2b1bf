/*
 * Checks how NextTime picks the coming slot of a CityDay and places slots on calendar days, then
 * how a city's page marks that slot and moves the mark as time passes. The first fixture feeds it
 * hand-made rows and chosen moments. The second shows the main screen over a fixture database and
 * steps a manual clock, so one step moves the toolkit's time and the program's together. Slots 7
 * and 8 belong to the following day, and slot 0 means that nothing is next.
 */
#include "CityDayText.h"
#include "FixtureDatabase.h"
#include "MainScreenHarness.h"

#include "app/CustomUIImageView.h"
#include "app/NextTime.h"
#include "calendar/Clock.h"
#include "ui/platform/Clock.h"
#include "ui/testing/RecordingPainter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tamril {
namespace {

CityDay dayRow()
{
    // T7 and T8 are a minute later than T1 and T2, so a result tells tomorrow's 04:11 from today's
    // 04:10.
    return test::cityDay({ { "Name", "تهران" }, { "T1", "04:10" }, { "T2", "06:10" }, { "T3", "13:10" }, { "T4", "19:10" },
        { "T5", "20:10" }, { "T6", "23:10" }, { "T7", "04:11" }, { "T8", "06:11" } });
}

class NextTimeTest : public ::testing::Test {
protected:
    // A fixed clock would carry over into later tests; TearDown runs even when an ASSERT ends the
    // test early.
    void TearDown() override { Clock::reset(); }
};

// Reykjavik's summer on Iran's clock: sunset, the evening call and midnight after 00:00 belong
// to the night after the Row's day, and come after its noon.
TEST_F(NextTimeTest, EveningTimesPastMidnightFallOnTheNextCalendarDay)
{
    // Read as one day, 03:34, 03:47 and 04:18 would precede the noon of 16:59, which is why slots
    // 4 to 6 are expected one day on.
    CityDay row = test::cityDay({ { "Name", "ریکیاویک" }, { "T1", "05:00" }, { "T2", "06:25" }, { "T3", "16:59" },
        { "T4", "03:34" }, { "T5", "03:47" }, { "T6", "04:18" }, { "T7", "05:00" }, { "T8", "06:26" } });
    Clock::fix(test::persianMoment(1406, 3, 31, 17, 30));
    // Made after the clock is fixed: slot 4 is next at 17:30 only if this day is the clock's own.
    DateTimePersian day;
    for (int k : { 1, 2, 3 })
        EXPECT_EQ(NextTime::daysOn(row, k), 0) << k;
    for (int k : { 4, 5, 6, 7, 8 })
        EXPECT_EQ(NextTime::daysOn(row, k), 1) << k;
    auto noon = NextTime::instantOf(row, day, 3);
    auto evening = NextTime::instantOf(row, day, 5);
    ASSERT_TRUE(noon && evening);
    EXPECT_GT(*evening, *noon);
    EXPECT_EQ(NextTime::find(row, day, Clock::now()).slot, 4) << "after noon, sunset comes next";
    // Tehran's own evening reads after its noon: the same day.
    EXPECT_EQ(NextTime::daysOn(dayRow(), 5), 0);
}

TEST_F(NextTimeTest, TheNextOfTheSixTimesOverADayThenTomorrowsDawn)
{
    struct Case {
        int hour, minute;
        int sixTimes;
        // The answer when only NextTime::callsToPrayer may be chosen: at 04:10 the full search
        // gives 2, this one passes over it to 3.
        int calls;
    };
    const Case cases[] = {
        { 0, 0, 1, 1 },
        { 4, 9, 1, 1 },
        { 4, 10, 2, 3 }, // a time that has come is no longer next
        { 6, 30, 3, 3 },
        { 13, 9, 3, 3 },
        { 13, 10, 4, 5 },
        { 19, 30, 5, 5 },
        { 20, 10, 6, 7 },
        { 23, 9, 6, 7 },
        { 23, 10, 7, 7 },
        { 23, 59, 7, 7 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        Instant now = test::persianMoment(1405, 2, 10, c.hour, c.minute);
        DateTimePersian day(now);
        EXPECT_EQ(NextTime::find(dayRow(), day, now).slot, c.sixTimes);
        EXPECT_EQ(NextTime::find(dayRow(), day, now, NextTime::callsToPrayer).slot, c.calls);
    }
}

// Tromsø at midsummer has only its noon: after it nothing is next, on the page or in the tray,
// rather than the noon gone by.
TEST_F(NextTimeTest, ADayWhoseTimesHaveAllPassedHasNoNextTime)
{
    // An empty text is no time at all. T7 and T8 are empty too, so at 15:00, past 13:16, there is
    // no dawn of tomorrow to fall back on and the slot is 0.
    const CityDay polar = test::cityDay({ { "Name", "ترومسا" }, { "T1", "" }, { "T2", "" }, { "T3", "13:16" }, { "T4", "" },
        { "T5", "" }, { "T6", "" }, { "T7", "" }, { "T8", "" } });
    const struct {
        int hour;
        int slot;
    } cases[] = { { 9, 3 }, { 15, 0 }, { 23, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hour);
        const Instant now = test::persianMoment(1406, 3, 31, c.hour, 0);
        const DateTimePersian day(now);
        EXPECT_EQ(NextTime::find(polar, day, now).slot, c.slot);
        EXPECT_EQ(NextTime::find(polar, day, now, NextTime::callsToPrayer).slot, c.slot);
    }
}

TEST_F(NextTimeTest, TomorrowsTimesFallOnTheNextDay)
{
    DateTimePersian day(test::persianMoment(1405, 12, 29)); // the last day of a common year
    EXPECT_EQ(NextTime::instantOf(dayRow(), day, 3), test::persianMoment(1405, 12, 29, 13, 10));
    // The day after carries over both month and year: 1405/12/29 becomes 1406/1/1, at the row's
    // own 04:11.
    EXPECT_EQ(NextTime::instantOf(dayRow(), day, 7), test::persianMoment(1406, 1, 1, 4, 11));
    EXPECT_EQ(NextTime::instantOf(test::cityDay({ { "T1", "" } }), day, 1), std::nullopt);
    EXPECT_EQ(NextTime::find(test::cityDay({ { "Name", "x" } }), day, test::persianMoment(1405, 12, 29)).slot, 0);
}

// The page of a city marks its next time and moves the mark when that time passes, on the
// toolkit's clock that the program's clock follows.
class NextTimeMarkTest : public ::testing::Test {
protected:
    // The tests call show() themselves, after the clock and the rows are in place. The clock
    // starts at 13:09, a minute before slot 3, and the second day's row gives the evening a dawn
    // to move on to.
    void SetUp() override
    {
        test::followManualClockFrom(test::persianMoment(1405, 2, 10, 13, 9));
        db.addProvinceWithCentre(1, "تهران", 8, "تهران",
            { { test::dateKey(1405, 2, 10), { "04:10", "06:10", "13:10", "19:10", "20:10", "23:10" } },
                { test::dateKey(1405, 2, 11), { "04:11", "06:11", "13:11", "19:11", "20:11", "23:11" } } });
        db.select(8, 0);
    }
    void TearDown() override
    {
        Clock::reset();
        ui::Clock::reset();
    }

    CustomUIImageView& page()
    {
        auto* found = screen.controller().scrollView()->subview(0);
        // The cast is to a reference, so a first subview of another type throws std::bad_cast and
        // fails the test.
        return dynamic_cast<CustomUIImageView&>(*found);
    }

    // Paints the page into a recorder and keeps its rounded fills. The tests count on the mark
    // being the page's only one: one entry when a time is marked, none otherwise.
    static std::vector<std::string> bands(const CustomUIImageView& page)
    {
        ui::RecordingPainter painter;
        page.paint(painter);
        std::vector<std::string> found;
        for (const auto& operation : painter.operations())
            if (operation.starts_with("fillRounded "))
                found.push_back(operation);
        return found;
    }

    test::FixtureDatabase db;
    test::MainScreenHarness screen;
};

TEST_F(NextTimeMarkTest, TheMarkMovesWhenItsTimePasses)
{
    screen.show();
    EXPECT_EQ(page().markedTime(), 3);
    auto before = bands(page());
    ASSERT_EQ(before.size(), 1u);

    // Steps are in milliseconds: 13:09:00 and 59 seconds is still before 13:10, and the next
    // second reaches it.
    screen.driver().step(59'000);
    EXPECT_EQ(page().markedTime(), 3) << "a second before the noon call";
    screen.driver().step(1'000);
    EXPECT_EQ(page().markedTime(), 4);
    auto after = bands(page());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after, before);
    auto rect = CustomUIImageView::markRect(4);
    EXPECT_NE(after[0].find(std::to_string(static_cast<int>(rect.y))), std::string::npos) << after[0];

    // Through the evening to tomorrow's dawn, where it stays.
    screen.driver().step((10 * 60 + 1) * 60'000);
    // 13:10 and ten hours and one minute make 23:11, just past slot 6 at 23:10.
    EXPECT_EQ(page().markedTime(), 7);
    screen.driver().step(30 * 60'000);
    EXPECT_EQ(page().markedTime(), 7);
}

TEST_F(NextTimeMarkTest, APageWithoutTimesMarksNothing)
{
    // Emptied before show(), so the page never has times to read.
    db.execute("DELETE FROM tTimes");
    screen.show();
    EXPECT_EQ(page().markedTime(), 0);
    EXPECT_TRUE(bands(page()).empty());
}

}
}
