#include "FixtureDatabase.h"
#include "AnsweringSaver.h"
#include "MainScreenHarness.h"

#include "app/MonthCalendar.h"
#include "app/MonthCommand.h"
#include "app/MonthPage.h"
#include "app/MidnightTimer.h"
#include "app/MonthViewController.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "ui/views/AlertView.h"
#include "ui/platform/Application.h"
#include "ui/views/Button.h"
#include "ui/platform/DocumentSaver.h"
#include "ui/views/Label.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace tamril {
namespace {

// Tehran's centre with its days from 1 Dey 1403 to the end of Farvardin 1404 (1403 is a leap
// year: Esfand has 30 days), the dawn call's minute the day of the month; today 20 Esfand 1403,
// in Ramadan 1446 (1 Ramadan was 12 Esfand in Iran).
class MonthViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::fix(test::persianMoment(1403, 12, 20));
        std::vector<test::DayTimes> days;
        for (auto [year, month] : { std::pair { 1403, 10 }, { 1403, 11 }, { 1403, 12 }, { 1404, 1 } })
            for (int day = 1; day <= PersianCalendar::monthLength(year, month); ++day) {
                char dawn[16];
                std::snprintf(dawn, sizeof dawn, "05:%02d", day);
                days.push_back({ test::dateKey(year, month, day), { dawn, "06:30", "12:10", "17:50", "18:10", "23:20" } });
            }
        db.addProvinceWithCentre(8, "تهران", 80, "تهران", days);
        db.select(80, 0);
        screen.show();
        screen.driver().settle();
    }
    void TearDown() override { Clock::reset(); }

    MonthViewController* month()
    {
        return dynamic_cast<MonthViewController*>(screen.controller().modalViewController());
    }
    MonthViewController& open()
    {
        screen.driver().tap(*screen.controller().monthButton());
        screen.driver().settle();
        EXPECT_NE(month(), nullptr);
        return *month();
    }
    // Each row as the table makes it: its spoken name and its marks.
    std::vector<std::pair<std::string, std::string>> rows(MonthViewController& screenOfMonth)
    {
        std::vector<std::pair<std::string, std::string>> all;
        ui::TableView& table = *screenOfMonth.tableView();
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
            auto cell = screenOfMonth.cellForRowAtIndexPath(table, { 0, row });
            all.emplace_back(cell->accessibleInfo().name, cell->describe());
        }
        return all;
    }

    test::FixtureDatabase db;
    test::MainScreenHarness screen;
};

TEST_F(MonthViewControllerTest, ListsTheDaysWithTheirTimesAndMarksRamadanAndToday)
{
    auto& shown = open();
    EXPECT_EQ(shown.titleLabel()->text(), "تهران — اسفند ١٤٠٣");
    auto days = rows(shown);
    ASSERT_EQ(days.size(), 30u);
    EXPECT_EQ(days[0].first, "چهارشنبه ٠١ اسفند، اذان صبح ٠٥:٠١، طلوع آفتاب ٠٦:٣٠، اذان ظهر ١٢:١٠، غروب آفتاب "
                             "١٧:٥٠، اذان مغرب ١٨:١٠، نیمه شب شرعی ٢٣:٢٠");
    EXPECT_EQ(days[0].second, "");
    EXPECT_EQ(days[10].second, "");
    EXPECT_EQ(days[11].second, "ramadan 1");
    EXPECT_EQ(days[19].second, "today ramadan 9");
    EXPECT_NE(days[19].first.find("٩ رمضان، امروز"), std::string::npos) << days[19].first;
    EXPECT_EQ(days[29].second, "ramadan 19");
    EXPECT_EQ(shown.todayRow(), 19);
    // The table opens on today's row.
    EXPECT_NE(shown.tableView()->cellForRowAtIndexPath({ 0, 19 }), nullptr);
}

// Left and PageDown go on, Right and PageUp back, a rightward swipe on: over the year's end and
// through the leap Esfand; the days and the marks follow the month shown.
TEST_F(MonthViewControllerTest, TurnsMonthToMonthOverTheYearsEnd)
{
    auto& shown = open();
    auto& driver = screen.driver();
    struct Step {
        const char* what;
        std::function<void()> act;
        int year, month;
        size_t days;
        std::optional<int> today;
        int ramadanOnFirst;
    };
    const Step steps[] = {
        { "Left", [&] { driver.press(ui::Key::Left); }, 1404, 1, 31, std::nullopt, 20 },
        { "PageUp", [&] { driver.press(ui::Key::PageUp); }, 1403, 12, 30, 19, 0 },
        { "Right", [&] { driver.press(ui::Key::Right); }, 1403, 11, 30, std::nullopt, 0 },
        { "swipe right", [&] { driver.drag({ 60, 250 }, { 240, 255 }); }, 1403, 12, 30, 19, 0 },
        { "PageDown", [&] { driver.press(ui::Key::PageDown); }, 1404, 1, 31, std::nullopt, 20 },
        { "swipe left", [&] { driver.drag({ 240, 250 }, { 60, 245 }); }, 1403, 12, 30, 19, 0 },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        driver.settle();
        EXPECT_EQ(shown.year(), step.year);
        EXPECT_EQ(shown.month(), step.month);
        auto days = rows(shown);
        ASSERT_EQ(days.size(), step.days);
        EXPECT_EQ(shown.todayRow(), step.today);
        EXPECT_EQ(shown.ramadanDay(0), step.ramadanOnFirst);
        // The first dawn is the first day's, whatever month came before.
        EXPECT_NE(days[0].first.find("اذان صبح ٠٥:٠١"), std::string::npos);
    }
    driver.press(ui::Key::Escape);
    driver.settle();
    EXPECT_EQ(month(), nullptr);
}

// The page's own city, a city by offsets too: its name and its times, not its centre's.
TEST_F(MonthViewControllerTest, OpensOnThePagesOwnCity)
{
    db.addCity(81, "شمیران", 8, { 3, 0, 0, 0, 0, 0 });
    db.select(81, 1);
    screen.controller().closeForm(); // the pages made again for the new list
    screen.driver().settle();
    ASSERT_TRUE(screen.controller().showCityAt(2));
    auto& shown = open();
    EXPECT_EQ(shown.titleLabel()->text(), "شمیران — اسفند ١٤٠٣");
    EXPECT_NE(rows(shown).front().first.find("اذان صبح ٠٥:٠٤"), std::string::npos) << rows(shown).front().first;
}

// Midnight passing while the month is open moves its mark of today.
TEST_F(MonthViewControllerTest, MidnightMovesTodaysRow)
{
    test::followManualClockFrom(test::persianMoment(1403, 12, 20, 23, 59));
    MidnightTimer midnight([&] { screen.controller().refresh(); });
    midnight.arm();
    auto& shown = open();
    EXPECT_EQ(shown.todayRow(), 19);
    screen.driver().step(2 * 60'000);
    EXPECT_EQ(shown.todayRow(), 20);
    // The rows on screen, not only the ones made afresh.
    auto* yesterday = shown.tableView()->cellForRowAtIndexPath({ 0, 19 });
    auto* today = shown.tableView()->cellForRowAtIndexPath({ 0, 20 });
    ASSERT_TRUE(yesterday && today);
    EXPECT_EQ(yesterday->describe(), "ramadan 9");
    EXPECT_EQ(today->describe(), "today ramadan 10");
}

// The month of the day the pages show, not only today's.
TEST_F(MonthViewControllerTest, OpensOnTheMonthOfTheShownDay)
{
    for (int i = 0; i < 11; ++i)
        screen.driver().press(ui::Key::PageDown);
    EXPECT_EQ(screen.controller().shownDay().getPersianDate(), "14040101");
    auto& shown = open();
    EXPECT_EQ(shown.year(), 1404);
    EXPECT_EQ(shown.month(), 1);
}

// The desktop's dialog as the test answers it: the file it gives, or a cancel.
using test::AnsweringSaver;

std::string contentOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(MonthViewControllerTest, SavesTheFilesTheMonthCommandWritesWhereTheDialogSays)
{
    AnsweringSaver saver;
    ui::Application::shared().setDocumentSaver(&saver);
    auto& shown = open();
    const MonthTable& table = *shown.table();
    struct Case {
        const char* format;
        std::string expected;
        const char* suggested;
    };
    const Case cases[] = {
        { "csv", MonthCommand::csv(table), "تهران 1403-12.csv" },
        { "ics", MonthCalendar::ics(table), "تهران 1403-12.ics" },
        { "pdf", "تهران — " + table.title(), "تهران 1403-12.pdf" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        saver.answer = db.directory() / (std::string("month.") + c.format);
        shown.save(c.format);
        ASSERT_FALSE(saver.requests.empty());
        EXPECT_EQ(saver.requests.back().suggestedName, c.suggested);
        EXPECT_EQ(saver.requests.back().pattern, std::string("*.") + c.format);
        EXPECT_EQ(contentOf(*saver.answer), c.expected);
    }
    EXPECT_EQ(saver.printed, "MonthPage");

    // A cancel writes nothing and says nothing.
    saver.answer.reset();
    shown.save("csv");
    EXPECT_EQ(screen.window().visibleAlert(), nullptr);
    // A file that can't be written is said.
    saver.answer = db.directory() / "no-such-folder" / "month.csv";
    shown.save("csv");
    EXPECT_NE(screen.window().visibleAlert(), nullptr);
    ui::Application::shared().setDocumentSaver(nullptr);
}

}
}
