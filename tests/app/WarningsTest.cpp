/*
 * Follows the two warnings of the tSetting row from stored minutes to scheduled notifications, and
 * from the settings screen back into the row. The first fixture writes the row directly, runs
 * MyNotification's update and compares what the application then holds as scheduled. The second
 * taps switches, moves a slider and reads the row after saving. The application, the clock and
 * MyDB are shared by the whole process, so place, settings and clock are set before update() runs,
 * and the first fixture resets the application and clock afterwards.
 */
#include "FixtureDatabase.h"
#include "OptionsTestSupport.h"

#include "app/MyNotification.h"
#include "app/SettingController.h"
#include "calendar/Clock.h"
#include "calendar/DateTimePersian.h"
#include "store/Migrations.h"
#include "store/MyDB.h"
#include "ui/platform/Application.h"
#include "ui/platform/NotificationService.h"
#include "ui/views/Label.h"
#include "ui/views/Slider.h"
#include "ui/views/Switch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace tamril {
namespace {

using ::testing::ElementsAreArray;

// The warnings before sunrise (Item5) and before the noon call (Item6) beside the five
// reminders of the settings row, for a centre whose sunrise is 06:02 and noon call 13:05 on each
// of seven days from 1405/2/10.
class WarningsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::Application::shared().setNotificationService(
            std::make_unique<ui::NotificationService>(db.directory() / "notifications"));
        // Before the first stored time of the day, 04:35, so the first day's reminders all still
        // lie ahead and count in the expected lists.
        Clock::fix(test::persianMoment(1405, 2, 10, 0, 1));
        std::vector<test::DayTimes> days;
        // The rows end at 2/16. From 2/10 the six days of reminders stop before that end; from
        // 2/15 the table runs out first, leaving two days.
        for (int d = 0; d < 7; ++d)
            days.push_back({ test::dateKey(1405, 2, 10, d), { "04:35", "06:02", "13:05", "19:10", "19:28", "23:58" } });
        db.addProvinceWithCentre(1, "خراسان رضوی", 10, "کاشمر", days);
    }
    void TearDown() override
    {
        ui::Application::shared().reset();
        Clock::reset();
    }

    // One line per scheduled notification, in the application's own order: fire time on Iran's
    // clock, text, sound.
    std::vector<std::string> update()
    {
        EXPECT_TRUE(MyNotification::initialize().update());
        std::vector<std::string> out;
        for (const auto& notification : ui::Application::shared().scheduledLocalNotifications())
            out.push_back(test::onIranClock(notification.fireDate) + " | " + notification.alertBody + " | "
                + notification.soundName);
        return out;
    }
    // Minutes before the event, 0 for off. It writes through MyDB, whose opening migrates the file
    // and so provides both columns. A failed ASSERT here leaves only this helper; the calling test
    // goes on.
    void setWarnings(int beforeSunrise, int beforeNoon)
    {
        ASSERT_TRUE(MyDB::initialize().ExecuteNonQuery("UPDATE tSetting SET Item5 = " + std::to_string(beforeSunrise)
            + ", Item6 = " + std::to_string(beforeNoon)));
    }

    test::FixtureDatabase db;
};

TEST_F(WarningsTest, WarningsOnFireTheirMinutesBeforeSunriseAndTheNoonCall)
{
    db.select(10, 0);
    db.setSettings({ 0, 1, 0, 0, 0 });
    setWarnings(10, 25);
    std::vector<std::string> expected;
    for (int d = 0; d < 6; ++d) {
        std::string date = "1405/2/" + std::to_string(10 + d);
        // 06:02 less 10 minutes is 05:52; below, 13:05 less 25 is 12:40.
        expected.push_back(date + " 05:52 | تا طلوع آفتاب تنها ١٠ دقیقه زمان باقیست | 1.wav");
        expected.push_back(date + " 12:40 | تا اذان ظهر تنها ٢٥ دقیقه زمان باقیست | 1.wav");
        expected.push_back(date + " 13:05 | اذان ظهر به افق کاشمر | 0.wav");
    }
    auto got = update();
    // Days of two digits and zero-padded hours make text order the order of time, which is how the
    // expected list is built.
    std::sort(got.begin(), got.end());
    EXPECT_THAT(got, ElementsAreArray(expected));
}

TEST_F(WarningsTest, ACreatedCityMovesTheWarningsByItsSunriseAndNoonOffsets)
{
    db.addCity(70, "بردسکن", 1, { 0, -7, 4, 0, 0, 0 });
    db.select(70, 0);
    db.setSettings({ 0, 0, 0, 0, 0 });
    setWarnings(5, 60);
    Clock::fix(test::persianMoment(1405, 2, 15, 12, 0)); // the last day of the six in the table
    // Sunrise is 06:02 - 7 = 05:55, less 5 gives 05:50; noon is 13:05 + 4 = 13:09, less 60 gives
    // 12:09. At 12:00 the sunrise warning of the 15th is already past, hence three lines and not
    // four.
    EXPECT_THAT(update(), ElementsAreArray({ "1405/2/15 12:09 | تا اذان ظهر تنها ٦٠ دقیقه زمان باقیست | 1.wav",
                              "1405/2/16 05:50 | تا طلوع آفتاب تنها ٥ دقیقه زمان باقیست | 1.wav",
                              "1405/2/16 12:09 | تا اذان ظهر تنها ٦٠ دقیقه زمان باقیست | 1.wav" }));
}

// Off, as a migrated working copy has them: the same reminders as a file that never had the
// columns at all.
TEST_F(WarningsTest, WarningsOffChangeNothing)
{
    db.select(10, 0);
    db.setSettings({ 1, 1, 1, 15, 20 });
    auto withWarningsOff = update();
    EXPECT_EQ(db.scalar("SELECT Item5 || ',' || Item6 FROM tSetting"), "0,0");
    // Five reminders on each of six days.
    EXPECT_EQ(withWarningsOff.size(), 30u);
    for (const auto& line : withWarningsOff) {
        EXPECT_EQ(line.find("طلوع آفتاب"), std::string::npos) << line;
        EXPECT_EQ(line.find("تا اذان ظهر"), std::string::npos) << line;
    }

    // MyDB must open the file anew after the change of schema. With user_version already current,
    // the migration does not put the columns back, so update() has to manage without them.
    MyDB::reset();
    db.execute("ALTER TABLE tSetting DROP COLUMN Item5; ALTER TABLE tSetting DROP COLUMN Item6; "
               "PRAGMA user_version = " + std::to_string(Migrations::currentVersion()));
    EXPECT_EQ(update(), withWarningsOff);
}

TEST_F(WarningsTest, AnOldWorkingCopyGetsBothWarningsOffAndKeepsItsSettings)
{
    db.setSettings({ 1, 0, 1, 30, 0 });
    ASSERT_EQ(db.scalar("PRAGMA user_version"), "0");
    // Any statement would do: the first use of MyDB opens the file and migrates it.
    ASSERT_TRUE(MyDB::initialize().Execute("SELECT 1"));
    EXPECT_EQ(db.scalar("SELECT Item0 || Item1 || Item2 || ',' || Item3 || ',' || Item4 || ',' || Item5 || ',' || Item6 "
                        "FROM tSetting"),
        "101,30,0,0,0");
    EXPECT_GE(std::stoi(db.scalar("PRAGMA user_version")), 1);
}

// The two rows below the fast-breaking one, in the style of the minute reminders.
class WarningSettingsTest : public ::testing::Test {
protected:
    WarningSettingsTest()
    {
        test::addOptionsPlaces(db);
        db.select(2, 1);
    }

    ui::TableViewCell& cell(ui::IndexPath path) { return host.settingsCell(path); }
    SettingController& open()
    {
        host.open();
        host.tapTab(1);
        return host.settings();
    }

    // Declared before host, so it is destroyed after it and outlives the screens.
    test::FixtureDatabase db;
    test::OptionsHost host;
};

TEST_F(WarningSettingsTest, EachWarningHasASwitchAndMinutesAndIsSaved)
{
    auto& settings = open();
    auto& table = *settings.tbl();
    ASSERT_EQ(table.numberOfSections(), 9);
    const std::pair<int, const char*> rows[] = { { 3, "پیش از طلوع آفتاب" }, { 4, "پیش از اذان ظهر" } };
    for (auto [section, label] : rows) {
        SCOPED_TRACE(label);
        EXPECT_EQ(table.numberOfRowsInSection(section), 1) << "off by default";
        EXPECT_EQ(cell({ section, 0 }).textLabel().text(), label);
        auto& toggle = *cell({ section, 0 }).find<ui::Switch>();
        EXPECT_FALSE(toggle.isOn());
        EXPECT_EQ(toggle.frame(), test::mirroredIn(cell({ section, 0 }), { 200, 9, 94, 27 }));
        host.driver().tap(toggle);
        host.driver().settle();
        ASSERT_EQ(table.numberOfRowsInSection(section), 2);
        auto& minutes = *cell({ section, 1 }).find<ui::Slider>();
        // The slider holds a step, not minutes: step 0 stands for 5.
        EXPECT_EQ(minutes.value(), 0);
        EXPECT_EQ(dynamic_cast<ui::Label&>(*cell({ section, 1 }).subview(3)).text(), "٥");
    }
    auto& slider = *cell({ 3, 1 }).find<ui::Slider>();
    // The fraction is dropped: 3.7 counts as step 3, (3 + 1) * 5 = 20 minutes, where rounding
    // would give 25. The action is sent by hand, in place of a drag.
    slider.setValue(3.7f);
    slider.sendActions(ui::ControlEvent::ValueChanged);
    EXPECT_EQ(dynamic_cast<ui::Label&>(*cell({ 3, 1 }).subview(3)).text(), "٢٠");
    EXPECT_EQ(settings.warnings(), (std::array<int, 2> { 1, 1 }));
    EXPECT_EQ(settings.warningMinutes(), (std::array<int, 2> { 20, 5 }));
    host.tapBarButton(host.settingsNavigation(), true);
    EXPECT_EQ(db.scalar("SELECT Item5 || ',' || Item6 FROM tSetting"), "20,5");
    EXPECT_EQ(db.scalar("SELECT Item0 || Item1 || Item2 || Item3 || Item4 FROM tSetting"), "11100") << "untouched";

    // Switched off and saved: stored as 0, its minutes gone.
    host.driver().tap(*cell({ 4, 0 }).find<ui::Switch>());
    host.driver().settle();
    EXPECT_EQ(table.numberOfRowsInSection(4), 1);
    host.tapBarButton(host.settingsNavigation(), true);
    EXPECT_EQ(db.scalar("SELECT Item5 || ',' || Item6 FROM tSetting"), "20,0");
}

}
}
