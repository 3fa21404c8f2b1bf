/*
 * Builds a CustomUIImageView from a hand-made row and a page index, then checks its frame, labels
 * and texts without opening a window. The name and the times come from the row, while the date,
 * the Ramadan day and the summer-time shift follow the Clock, so each test fixes the Clock before
 * it constructs a page. The years 1390 and 1405 stand for the two cases of the shift: one hour is
 * added in the first 185 days of 1390, and nothing in 1405.
 */
#include "CityDayText.h"
#include "FixtureDatabase.h"

#include "app/CustomUIImageView.h"
#include "calendar/Clock.h"

#include <gtest/gtest.h>

namespace tamril {
namespace {

using ui::TextAlignment;

class CustomUIImageViewTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::reset(); }

    static Row rowWithTimes(const std::string& time, const std::string& name = "کاشمر")
    {
        // All eight slots get the same time, so a difference between two time labels can only come
        // from the page.
        Row row { { "Name", name } };
        for (int k = 1; k <= 8; ++k)
            row["T" + std::to_string(k)] = time;
        return row;
    }
};

TEST_F(CustomUIImageViewTest, PageLiesAtItsIndexOverTheBackgroundPicture)
{
    Clock::fix(test::persianMoment(1405, 1, 1));
    // The left edge is 320 times the index, so index 3 starts at 960. Index 2 is left out: a page
    // finds its place without its neighbours.
    for (int index : { 0, 1, 3 }) {
        CustomUIImageView page(test::cityDay(rowWithTimes("04:05")), index);
        EXPECT_EQ(page.frame(), (ui::Rect { 320.0f * static_cast<float>(index), 0, 320, 460 })) << index;
        EXPECT_EQ(page.imageName(), "MainView.png");
        EXPECT_EQ(page.backgroundColor().resolved(), ui::Color::black());
        // Three text labels and eight times. The row has a full set of times and no place, so
        // there is neither a note nor a qibla label.
        EXPECT_EQ(page.subviews().size(), 11u);
    }
}

struct LabelLayout {
    ui::Rect frame;
    TextAlignment alignment;
    float fontSize;
    ui::Size shadowOffset;
};

TEST_F(CustomUIImageViewTest, ElevenLabelsStandWhereTheScreenPutsThem)
{
    Clock::fix(test::persianMoment(1405, 1, 1));
    CustomUIImageView page(test::cityDay(rowWithTimes("04:05")), 0);
    std::vector<LabelLayout> expected {
        { { 180, 58, 100, 40 }, TextAlignment::Right, 30, { -1, 3 } },
        { { 30, 45, 160, 40 }, TextAlignment::Left, 20, { -1, 3 } },
        { { 30, 75, 160, 40 }, TextAlignment::Left, 20, { -1, 3 } },
    };
    // The time labels stand 38 points apart: 112 + 7 * 38 = 378. The list has to keep the order of
    // the subviews, as the loop below compares them by position.
    for (float y : { 112, 150, 188, 226, 264, 302, 340, 378 })
        expected.push_back({ { 35, y, 100, 40 }, TextAlignment::Left, 25, { -1, 2 } });

    // The loop uses one index for both lists, so unequal sizes must end the test here.
    ASSERT_EQ(page.subviews().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("label " + std::to_string(i));
        auto* label = dynamic_cast<const ui::Label*>(page.subview(i));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->frame(), expected[i].frame);
        EXPECT_EQ(label->textAlignment(), expected[i].alignment);
        EXPECT_EQ(label->font(), (ui::Font { "Helvetica", expected[i].fontSize }));
        EXPECT_EQ(label->shadowOffset(), expected[i].shadowOffset);
        EXPECT_EQ(label->textColor().resolved(), ui::Color::white());
        EXPECT_EQ(label->shadowColor().resolved(), ui::Color::black());
        EXPECT_TRUE(label->backgroundColor().isClear());
    }
}

// Ramadan 1447 ran in Iran from 30 Bahman 1404 (19 February 2026) to 29 Esfand.
TEST_F(CustomUIImageViewTest, NameAndDatesAreTheRowsAndTheClocks)
{
    struct Case {
        Instant moment;
        std::string ramadan;
        std::string date;
    };
    // Counting 30 Bahman as day 1, 1 Esfand is day 2, 14 Esfand day 15 and 29 Esfand day 30. The
    // day in the date is padded to two digits, the Ramadan day is not.
    const Case cases[] = {
        { test::persianMoment(1405, 1, 1), "", "٠١ فروردین ١٤٠٥" },
        { test::persianMoment(1404, 11, 29), "", "٢٩ بهمن ١٤٠٤" },
        { test::persianMoment(1404, 11, 30), "١ رمضان", "٣٠ بهمن ١٤٠٤" },
        { test::persianMoment(1404, 12, 14), "١٥ رمضان", "١٤ اسفند ١٤٠٤" },
        { test::persianMoment(1404, 12, 29), "٣٠ رمضان", "٢٩ اسفند ١٤٠٤" },
        // The old fixed window of the Solar Hijri year is no Ramadan in 1405.
        { test::persianDayOfYear(1405, 135), "", "١١ مرداد ١٤٠٥" },
        { test::persianDayOfYear(1405, 149), "", "٢٥ مرداد ١٤٠٥" },
        // Just after midnight the page shows the new day, whatever day the Row was read for.
        { test::persianMoment(1405, 12, 29, 0, 1), "", "٢٩ اسفند ١٤٠٥" },
        { test::persianMoment(1404, 11, 30, 0, 1), "١ رمضان", "٣٠ بهمن ١٤٠٤" },
    };
    for (const auto& c : cases) {
        Clock::fix(c.moment);
        CustomUIImageView page(test::cityDay(rowWithTimes("04:05", "Tabriz 2")), 0);
        EXPECT_EQ(page.nameLabel().text(), "Tabriz 2"); // shown as stored, digits unconverted
        EXPECT_EQ(page.ramadanLabel().text(), c.ramadan) << c.date;
        EXPECT_EQ(page.dateLabel().text(), c.date);
    }
}

TEST_F(CustomUIImageViewTest, TheRamadanDayFollowsTheAdjustmentItIsGiven)
{
    Clock::fix(test::persianMoment(1404, 11, 30));
    // Each step up takes one day off: -2 gives day 4, 0 gives 2, 1 gives 1, and 2 falls before the
    // month, which leaves the label empty. The test above passes no adjustment and expects day 1
    // on this same date, so the default is not 0.
    const std::pair<int, std::string> cases[] = { { -2, "٤ رمضان" }, { 0, "٢ رمضان" }, { 1, "١ رمضان" }, { 2, "" } };
    for (const auto& [adjustment, shown] : cases)
        EXPECT_EQ(CustomUIImageView(test::cityDay(rowWithTimes("04:05")), 0, adjustment).ramadanLabel().text(), shown) << adjustment;
}

// Whatever the stored or derived form, a time reads with two-digit hours and minutes.
TEST_F(CustomUIImageViewTest, TimesAreShiftedInTheFirst185DaysOfOldYearsAndShownInArabicIndicDigits)
{
    struct Case {
        int dayOfYear;
        std::string stored;
        std::string shown;
    };
    // On day 100 an hour is added and wraps at midnight, 23:40 becoming 00:40. On day 200 only the
    // form changes, 4:5 becoming 04:05. A missing time stays empty on both.
    const Case cases[] = {
        { 100, "4:5", "٠٥:٠٥" },
        { 100, "23:40", "٠٠:٤٠" },
        { 200, "04:05", "٠٤:٠٥" },
        { 200, "4:5", "٠٤:٠٥" },
        { 200, "23:3", "٢٣:٠٣" },
        { 200, "0:0", "٠٠:٠٠" },
        { 200, "", "" },
        { 100, "", "" },
    };
    for (const auto& c : cases) {
        Clock::fix(test::persianDayOfYear(1390, c.dayOfYear));
        CustomUIImageView page(test::cityDay(rowWithTimes(c.stored)), 0);
        EXPECT_EQ(page.timeLabel(1).text(), c.shown) << c.dayOfYear << " " << c.stored;
    }
}

// Times 7 and 8 are judged as one and two days later: the day moves on for each of them.
TEST_F(CustomUIImageViewTest, SummerTimeEndsAfterDay185WithTimes7And8OneAndTwoDaysAhead)
{
    struct Case {
        int dayOfYear;
        int lastShiftedTime;
    };
    // A time is shifted while the day it is judged by is at most 185. On day 184 time 7 counts as
    // day 185 and still moves, but time 8 counts as 186 and does not, so 7 is the last. On day 185
    // both drop out and 6 remains.
    const Case cases[] = { { 183, 8 }, { 184, 7 }, { 185, 6 }, { 186, 0 }, { 187, 0 }, { 365, 0 }, { 1, 8 } };
    for (const auto& c : cases) {
        Clock::fix(test::persianDayOfYear(1390, c.dayOfYear));
        CustomUIImageView page(test::cityDay(rowWithTimes("10:20")), 0);
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(page.timeLabel(k).text(), k <= c.lastShiftedTime ? "١١:٢٠" : "١٠:٢٠")
                << "day " << c.dayOfYear << ", time " << k;
    }
}

TEST_F(CustomUIImageViewTest, NoDayOf1405IsShifted)
{
    for (int dayOfYear = 1; dayOfYear <= 365; ++dayOfYear) {
        Clock::fix(test::persianDayOfYear(1405, dayOfYear));
        CustomUIImageView page(test::cityDay(rowWithTimes("10:20")), 0);
        // ASSERT ends the test at the first wrong label; EXPECT could report 365 * 8 = 2920 of
        // them.
        for (int k = 1; k <= 8; ++k)
            ASSERT_EQ(page.timeLabel(k).text(), "١٠:٢٠") << "day " << dayOfYear << ", time " << k;
    }
}

TEST_F(CustomUIImageViewTest, EachTimeLabelShowsItsOwnSlot)
{
    Clock::fix(test::persianMoment(1405, 1, 1));
    // Each slot holds its own number, so a swapped or repeated slot shows up in the texts. The
    // date in 1405 keeps the shift out of the comparison.
    Row row { { "Name", "کاشمر" }, { "T1", "1:1" }, { "T2", "2:2" }, { "T3", "3:3" }, { "T4", "4:4" }, { "T5", "5:5" },
        { "T6", "6:6" }, { "T7", "7:7" }, { "T8", "8:8" } };
    CustomUIImageView page(test::cityDay(row), 0);
    const char* shown[] = { "٠١:٠١", "٠٢:٠٢", "٠٣:٠٣", "٠٤:٠٤", "٠٥:٠٥", "٠٦:٠٦", "٠٧:٠٧", "٠٨:٠٨" };
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(page.timeLabel(k).text(), shown[k - 1]);
}

TEST_F(CustomUIImageViewTest, RowWithoutTimesGivesEmptyTimeLabels)
{
    // Day 10 of 1390 lies in the shifted period, so this also checks that the added hour does not
    // turn a missing time into a shown one.
    Clock::fix(test::persianDayOfYear(1390, 10));
    CustomUIImageView page(test::cityDay(Row { { "Name", "بی‌روز" } }), 0);
    EXPECT_EQ(page.nameLabel().text(), "بی‌روز");
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(page.timeLabel(k).text(), "");
}

// A city with a place of its own shows its qibla at the top, over the picture and clear of the
// month button; the screen reader hears it as a sentence. A row without a place shows none.
TEST_F(CustomUIImageViewTest, APlacesQiblaStandsAtTheTopAndIsReadWhole)
{
    Clock::fix(test::persianMoment(1405, 1, 1));
    Row toronto = rowWithTimes("04:05", "تورنتو");
    toronto["Latitude"] = "43.70011";
    toronto["Longitude"] = "-79.4163";
    CustomUIImageView page(test::cityDay(toronto), 0);
    // The label is null for a page without a place, so the test must stop here before the pointer
    // is used.
    ASSERT_NE(page.qiblaLabel(), nullptr);
    EXPECT_EQ(page.qiblaLabel()->text(), "قبله ٥٥°، ١٠٤٩٥ کیلومتر");
    EXPECT_EQ(page.qiblaLabel()->accessibilityLabel(), "قبله: ٥٥ درجه از شمال، ١٠٤٩٥ کیلومتر تا کعبه");
    // Only limits are checked, the left edge and the bottom against the name label, so the label
    // may move within them.
    const ui::Rect frame = page.qiblaLabel()->frame();
    EXPECT_GE(frame.x, 120) << "clear of the month and today buttons";
    EXPECT_LE(frame.y + frame.height, page.nameLabel().frame().y);
    EXPECT_EQ(page.noteLabel(), nullptr) << "every time is there";

    EXPECT_EQ(CustomUIImageView(test::cityDay(rowWithTimes("04:05")), 0).qiblaLabel(), nullptr);
}

}
}
