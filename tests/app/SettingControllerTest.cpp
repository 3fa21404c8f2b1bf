/*
 * Works the settings tab of the options screen and checks that what it shows, keeps in memory and
 * writes to tSetting agree. openSettings stores five values and then opens the screen, because the
 * controls are filled from the database on opening. Changes stay on the screen and wake the Save
 * button until it is tapped; only the start at login switch acts at once and leaves Save alone.
 * The three prayer switches stand for Item0 to Item2, and the two minute reminders for Item3 and
 * Item4, where 0 means off.
 */
#include "OptionsTestSupport.h"

#include "app/Autostart.h"
#include "app/SettingController.h"
#include "store/MyDB.h"
#include "ui/views/AlertView.h"
#include "ui/views/Label.h"
#include "ui/views/Slider.h"
#include "ui/views/Switch.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>

namespace tamril::test {
namespace {

class SettingControllerTest : public ::testing::Test {
protected:
    SettingControllerTest()
    {
        // A city has to be selected, since the settings tab stays disabled without one.
        addOptionsPlaces(db);
        db.select(2, 1);
    }

    // Writes the values before the screen opens, so it starts from them. For example { 1, 2, 0,
    // 15, 0 } puts two prayer switches on and the third off, gives the first minute reminder 15
    // minutes and turns the second off.
    SettingController& openSettings(const std::array<int, 5>& stored)
    {
        db.setSettings(stored);
        host.open();
        host.tapTab(1);
        EXPECT_EQ(host.tabs()->selectedIndex(), 1);
        return host.settings();
    }

    ui::TableViewCell& cell(ui::IndexPath path) { return host.settingsCell(path); }
    ui::Switch& toggle(ui::IndexPath path) { return *cell(path).find<ui::Switch>(); }
    // The slider sits in row 1 of its section, which is there only while the section's switch is
    // on.
    ui::Slider& slider(int section) { return *cell({ section, 1 }).find<ui::Slider>(); }
    // The cell has more than one label, so this one is found by its place among the subviews;
    // subview 4 is the unit beside it. The cast to a reference throws if another kind of view
    // stands there.
    ui::Label& minutesLabel(int section) { return dynamic_cast<ui::Label&>(*cell({ section, 1 }).subview(3)); }
    void tap(ui::IndexPath path)
    {
        host.driver().tap(toggle(path));
        host.driver().settle();
    }
    // Sends the action by hand after setting the value, so the screen reacts as it would to a
    // finger on the slider.
    void moveSlider(int section, float value)
    {
        auto& s = slider(section);
        s.setValue(value);
        s.sendActions(ui::ControlEvent::ValueChanged);
    }
    ui::BarButtonItem& saveButton() { return *host.settings().navigationItem().rightBarButtonItem(); }
    void tapSave() { host.tapBarButton(host.settingsNavigation(), true); }
    // Rows are joined with a blank, so a second settings row shows up as a second group of five.
    std::string stored() const
    {
        return db.scalar("SELECT group_concat(Item0 || ',' || Item1 || ',' || Item2 || ',' || Item3 || ',' || Item4, ' ') "
                         "FROM tSetting");
    }

    // Must come before the host, which uses the database until it is destroyed.
    FixtureDatabase db;
    OptionsHost host;
};

TEST_F(SettingControllerTest, ShowsTheStoredSettings)
{
    auto& settings = openSettings({ 1, 2, 0, 15, 0 });
    auto& table = *settings.tbl();
    EXPECT_EQ(table.numberOfSections(), 9);
    EXPECT_EQ(table.numberOfRowsInSection(0), 3);
    // Section 1 has its slider row because 15 minutes are stored; section 2 has only its switch
    // because its value is 0.
    EXPECT_EQ(table.numberOfRowsInSection(1), 2);
    EXPECT_EQ(table.numberOfRowsInSection(2), 1);
    EXPECT_EQ(table.numberOfRowsInSection(3), 1);
    EXPECT_EQ(host.settingsNavigation().navigationBar().barStyle(), ui::BarStyle::Black);
    EXPECT_EQ(saveButton().title(), "ذخیره");
    EXPECT_EQ(saveButton().style(), ui::BarButtonStyle::Done);
    EXPECT_FALSE(saveButton().isEnabled());

    struct Row {
        ui::IndexPath path;
        const char* label;
        int tag;
        bool on;
    };
    // The stored 2 counts as on: whatever isn't 0 switches the reminder on.
    const Row rows[] = { { { 0, 0 }, "اذان صبح", 0, true }, { { 0, 1 }, "اذان ظهر", 1, true },
        { { 0, 2 }, "اذان مغرب", 2, false }, { { 1, 0 }, "وقت سحر", 3, true }, { { 2, 0 }, "وقت افطار", 4, false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(cell(row.path).textLabel().text(), row.label);
        EXPECT_EQ(cell(row.path).selectionStyle(), ui::CellSelectionStyle::None);
        EXPECT_EQ(toggle(row.path).tag(), row.tag);
        EXPECT_EQ(toggle(row.path).isOn(), row.on);
        // The frames are written as for a left-to-right row and mirrored, since the screen reads
        // from right to left.
        EXPECT_EQ(toggle(row.path).frame(), mirroredIn(cell(row.path), { 200, 9, 94, 27 }));
    }
    // Position 0 stands for 5 minutes and 11 for 60, so 15 minutes are 15 / 5 - 1 = 2.
    EXPECT_EQ(slider(1).value(), 2);
    // The tag is the reminder's index in difArray, one less than its section.
    EXPECT_EQ(slider(1).tag(), 0);
    EXPECT_EQ(slider(1).minimumValue(), 0);
    EXPECT_EQ(slider(1).maximumValue(), 11);
    EXPECT_EQ(slider(1).frame(), mirroredIn(cell({ 1, 1 }), { 20, 13, 170, 23 }));
    EXPECT_EQ(minutesLabel(1).text(), "١٥");
    // The minutes and their unit read as one, «۱۵ دقیقه قبل», at the row's left end.
    const auto& unit = *cell({ 1, 1 }).subview(4);
    EXPECT_EQ(minutesLabel(1).frame().width, 22);
    EXPECT_GT(minutesLabel(1).frame().x, unit.frame().maxX()) << "the number right of its unit";
    EXPECT_LT(minutesLabel(1).frame().maxX(), slider(1).frame().x);
    EXPECT_LT(unit.frame().x, 10);
    EXPECT_EQ(dynamic_cast<ui::Label&>(*cell({ 1, 1 }).subview(4)).text(), "دقیقه قبل");

    // Saving untouched settings writes the flags as 0 and 1, the minutes as stored.
    moveSlider(1, 2);
    tapSave();
    // The flag stored as 2 comes back as 1.
    EXPECT_EQ(stored(), "1,1,0,15,0");
}

// The last section: how many days Iran's Ramadan follows the computed one, -2 to +2, +1 at first.
TEST_F(SettingControllerTest, TheRamadanDayAdjustmentIsARowOfItsOwnSavedWithTheReminders)
{
    auto& settings = openSettings({ 1, 0, 1, 15, 0 });
    ui::TableViewCell& row = cell({ 5, 0 });
    EXPECT_EQ(row.textLabel().text(), "روز رمضان");
    EXPECT_EQ(row.selectionStyle(), ui::CellSelectionStyle::None);
    auto& days = *row.find<ui::Slider>();
    auto& value = dynamic_cast<ui::Label&>(*row.subview(3));
    EXPECT_EQ(days.minimumValue(), -2);
    EXPECT_EQ(days.maximumValue(), 2);
    EXPECT_EQ(days.value(), 1);
    EXPECT_EQ(value.text(), "+١");
    EXPECT_EQ(dynamic_cast<ui::Label&>(*row.subview(4)).text(), "روز");
    EXPECT_EQ(settings.hijriAdjustment(), 1);

    // Within the same whole day nothing changes; past it the value follows and Save wakes.
    days.setValue(1.3f);
    days.sendActions(ui::ControlEvent::ValueChanged);
    EXPECT_FALSE(saveButton().isEnabled());
    // The value is the nearest whole day: -1.7 gives -2, and -0.6 gives -1 where cutting off the
    // fraction would give 0. Zero has no sign. The last move is the one that gets saved.
    const std::pair<float, const char*> moves[] = { { 0.2f, "٠" }, { -1.7f, "-٢" }, { 2, "+٢" }, { -0.6f, "-١" } };
    for (const auto& [to, shown] : moves) {
        days.setValue(to);
        days.sendActions(ui::ControlEvent::ValueChanged);
        EXPECT_EQ(value.text(), shown) << to;
    }
    EXPECT_TRUE(saveButton().isEnabled());
    EXPECT_EQ(db.scalar("SELECT HijriAdjustment FROM tSetting"), "1") << "nothing is stored before Save";
    tapSave();
    EXPECT_FALSE(saveButton().isEnabled());
    EXPECT_EQ(db.scalar("SELECT HijriAdjustment FROM tSetting"), "-1");
    // The reminders are written by the same Save and must come out as they went in.
    EXPECT_EQ(stored(), "1,0,1,15,0");
}

// After it: the rule for high latitudes, a seventh of the night at first, saved with the rest.
TEST_F(SettingControllerTest, TheHighLatitudeRuleIsARowOfItsOwnSavedWithTheReminders)
{
    auto& settings = openSettings({ 1, 0, 1, 15, 0 });
    ui::TableViewCell& row = cell({ 6, 0 });
    EXPECT_EQ(row.textLabel().text(), "عرض بالا");
    auto& rule = *row.find<ui::Slider>();
    auto& value = dynamic_cast<ui::Label&>(*row.subview(3));
    EXPECT_EQ(rule.minimumValue(), 0);
    EXPECT_EQ(rule.maximumValue(), 2);
    EXPECT_EQ(rule.value(), 1);
    EXPECT_EQ(value.text(), "یک‌هفتم شب");
    EXPECT_EQ(settings.highLatitudeRule(), HighLatitudeRule::SeventhOfTheNight);
    // Positions round to the nearest rule, so 0.2 and 0.4 are both rule 0 and 2 is the last one.
    // The moves end away from the starting rule 1, so the stored 0 below proves that the save
    // wrote it.
    const std::pair<float, const char*> moves[] = { { 0.2f, "نیمهٔ شب" }, { 2, "زاویهٔ فجر" }, { 0.4f, "نیمهٔ شب" } };
    for (const auto& [to, shown] : moves) {
        rule.setValue(to);
        rule.sendActions(ui::ControlEvent::ValueChanged);
        EXPECT_EQ(value.text(), shown) << to;
    }
    EXPECT_TRUE(saveButton().isEnabled());
    EXPECT_EQ(db.scalar("SELECT HighLatitudeRule FROM tSetting"), "1") << "nothing is stored before Save";
    tapSave();
    EXPECT_EQ(db.scalar("SELECT HighLatitudeRule FROM tSetting"), "0");
    EXPECT_EQ(stored(), "1,0,1,15,0");
}

TEST_F(SettingControllerTest, AStoredAdjustmentOutsideTheRangeReadsAsItsNearestEnd)
{
    MyDB::initialize(); // brings the working copy up to date first
    // 7 is held to 2 and -5 to -2, while text that is no number reads as 0, not as the usual 1.
    // The 2 shows that the end itself is in range.
    for (const auto& [stored, read] : { std::pair { "7", 2 }, { "-5", -2 }, { "'x'", 0 }, { "2", 2 } }) {
        db.execute(std::string("UPDATE tSetting SET HijriAdjustment = ") + stored);
        host.open();
        host.tapTab(1);
        EXPECT_EQ(host.settings().hijriAdjustment(), read) << stored;
        // Closed in each round, so that the next opening reads the value just written.
        host.closeForm();
        host.driver().settle();
    }
}

TEST_F(SettingControllerTest, AMinuteValueOffTheStepsIsKeptUntilTheSliderMoves)
{
    auto& settings = openSettings({ 0, 0, 0, 17, 0 });
    // 17 lies between two steps: 17 / 5 is 3 in whole numbers, less 1 gives position 2, which by
    // itself would mean 15. The label and the stored value keep 17, as only a move of the slider
    // sets the minutes from its position.
    EXPECT_EQ(slider(1).value(), 2);
    EXPECT_EQ(minutesLabel(1).text(), "١٧");
    host.driver().tap(toggle({ 0, 0 }));
    host.driver().settle();
    tapSave();
    EXPECT_EQ(stored(), "1,0,0,17,0");
    EXPECT_EQ(settings.difArray()[0], 17);
}

TEST_F(SettingControllerTest, SwitchingAMinuteReminderOnOffersFiveMinutes)
{
    auto& settings = openSettings({ 1, 1, 1, 0, 0 });
    ASSERT_EQ(settings.tbl()->numberOfRowsInSection(2), 1);
    tap({ 2, 0 });
    EXPECT_TRUE(saveButton().isEnabled());
    ASSERT_EQ(settings.tbl()->numberOfRowsInSection(2), 2);
    // Turned on from 0, the reminder starts at the lowest step: position 0, 5 minutes, stored in
    // Item4.
    EXPECT_EQ(slider(2).value(), 0);
    EXPECT_EQ(slider(2).tag(), 1);
    EXPECT_EQ(minutesLabel(2).text(), "٥");
    tapSave();
    EXPECT_EQ(stored(), "1,1,1,0,5");
    EXPECT_FALSE(saveButton().isEnabled());
}

TEST_F(SettingControllerTest, OnAndOffAgainKeepsSaveEnabledAndStoresOff)
{
    auto& settings = openSettings({ 1, 1, 1, 30, 0 });
    tap({ 1, 0 });
    EXPECT_EQ(settings.tbl()->numberOfRowsInSection(1), 1);
    tap({ 1, 0 });
    EXPECT_EQ(settings.tbl()->numberOfRowsInSection(1), 2);
    // The 30 minutes are remembered while the switch is off and return with the slider row; only a
    // save made while it is off stores 0.
    EXPECT_EQ(minutesLabel(1).text(), "٣٠");
    tap({ 1, 0 });
    EXPECT_TRUE(saveButton().isEnabled());
    tapSave();
    EXPECT_EQ(stored(), "1,1,1,0,0");
}

// Leaving the options screen (Escape here, or «تمام» on the list) with changes not saved asks
// «ذخیره شود؟»: staying (Escape) keeps them on screen, saving stores them and closes,
// discarding closes with the stored settings as they were.
TEST_F(SettingControllerTest, LeavingWithChangesAsksToSaveDiscardOrStay)
{
    struct Case {
        const char* name;
        std::function<void(ui::AlertView&)> answer;
        const char* stored;
        int closes;
    };
    // Escape stays, Return takes the default button and so saves, and the button at index 2
    // discards. Item1 is the flag switched off below, so only the saving case ends with 0 there.
    const Case cases[] = {
        { "stay", [&](ui::AlertView&) { host.driver().press(ui::Key::Escape); }, "1,1,1,0,0", 0 },
        { "save", [&](ui::AlertView&) { host.driver().press(ui::Key::Return); }, "1,0,1,0,0", 1 },
        { "discard", [&](ui::AlertView& alert) { host.driver().tap(alert.convertToWindow(alert.buttonFrame(2).center())); },
            "1,1,1,0,0", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count runs on over the cases, so each one compares with its own start.
        const int closedBefore = host.closeCount();
        openSettings({ 1, 1, 1, 0, 0 });
        tap({ 0, 1 });
        ASSERT_TRUE(saveButton().isEnabled());
        host.driver().press(ui::Key::Escape);
        host.driver().settle();
        ui::AlertView* question = host.window().visibleAlert();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->title(), "ذخیره شود؟");
        EXPECT_EQ(question->buttonTitle(question->defaultButtonIndex()), "ذخیره");
        EXPECT_EQ(host.closeCount(), closedBefore);
        c.answer(*question);
        host.driver().settle();
        EXPECT_EQ(host.window().visibleAlert(), nullptr);
        EXPECT_EQ(stored(), c.stored);
        EXPECT_EQ(host.closeCount(), closedBefore + c.closes);
        // Staying leaves the form open, so it is closed here for the next case. Saving first
        // leaves no change pending at that moment, and the stored values are then put back.
        if (c.closes == 0) {
            EXPECT_EQ(host.settings().notifications()[1], 0) << "the change stays on screen";
            EXPECT_TRUE(saveButton().isEnabled());
            tapSave();
            db.setSettings({ 1, 1, 1, 0, 0 });
            host.closeForm();
            host.driver().settle();
        }
    }
}

// «اجرا هنگام ورود» shows what the autostart files say and writes the user's entry at once, not
// with Save; a reload shows the choice again.
TEST_F(SettingControllerTest, TheStartAtLoginSwitchWritesTheUsersAutostartEntryAtOnce)
{
    constexpr int startAtLogin = 8; // the last section
    std::error_code error;
    // Starts with no entry of the user's. With an error code given, remove doesn't throw, and a
    // missing file is no error.
    std::filesystem::remove(Autostart::userEntry(), error);
    openSettings({ 1, 1, 1, 0, 0 });
    EXPECT_EQ(cell({ startAtLogin, 0 }).textLabel().text(), Autostart::switchTitle);
    EXPECT_FALSE(toggle({ startAtLogin, 0 }).isOn()) << "no entry anywhere";
    tap({ startAtLogin, 0 });
    EXPECT_TRUE(Autostart::isEnabled());
    EXPECT_FALSE(saveButton().isEnabled()) << "not a setting of the database";
    EXPECT_EQ(host.window().visibleAlert(), nullptr);
    tap({ startAtLogin, 0 });
    EXPECT_FALSE(Autostart::isEnabled());
    // Switching off keeps the file, so it is the content that decides, not whether the file
    // exists.
    EXPECT_TRUE(std::filesystem::exists(Autostart::userEntry())) << "turned off by Hidden=true";
    // The third tap turns it on again, so the reopened screen has a choice to show.
    tap({ startAtLogin, 0 });
    host.closeForm();
    host.driver().settle();
    openSettings({ 1, 1, 1, 0, 0 });
    EXPECT_TRUE(toggle({ startAtLogin, 0 }).isOn());
    // Takes the entry away again, so that it doesn't outlast the test.
    std::filesystem::remove(Autostart::userEntry(), error);
}

TEST_F(SettingControllerTest, SliderPositionsGiveStepsOfFiveMinutes)
{
    struct Case {
        float position;
        int minutes;
        const char* shown;
    };
    // A position is cut to a whole number, then (n + 1) * 5: 0.99 gives 5, 3.7 gives 20 and 10.99
    // gives 55; only 11 itself gives 60. The sliders for the Ramadan day and the high latitude
    // rule round to the nearest instead.
    const Case cases[] = { { 0, 5, "٥" }, { 0.99f, 5, "٥" }, { 3.7f, 20, "٢٠" }, { 10.99f, 55, "٥٥" }, { 11, 60, "٦٠" } };
    // Both minute values are above 0, so both slider rows are there to be moved.
    auto& settings = openSettings({ 0, 0, 0, 5, 5 });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        moveSlider(1, c.position);
        EXPECT_EQ(minutesLabel(1).text(), c.shown);
        EXPECT_EQ(settings.difArray()[0], c.minutes);
    }
    moveSlider(2, 3.7f);
    tapSave();
    EXPECT_EQ(stored(), "0,0,0,60,20");
}

TEST_F(SettingControllerTest, TheStatementAssignsEveryColumnOfEveryRow)
{
    // A second row shows how far the statement reaches: it has no WHERE, so both rows must end up
    // with the same values.
    db.execute("INSERT INTO tSetting(Item0, Item1, Item2, Item3, Item4) VALUES(0, 0, 0, 0, 0)");
    auto& settings = openSettings({ 1, 1, 1, 0, 0 });
    tap({ 0, 1 });
    // Turns the first minute reminder on, without which there would be no slider to move.
    tap({ 1, 0 });
    moveSlider(1, 5.5f);
    // Position 5.5 is cut to 5, and (5 + 1) * 5 = 30. The text is compared exactly, with its two
    // blanks after SET.
    EXPECT_EQ(settings.updateStatement(), "UPDATE tSetting SET  Item0 = 1, Item1 = 0, Item2 = 1, Item3 = 30, Item4 = 0");
    tapSave();
    EXPECT_EQ(stored(), "1,0,1,30,0 1,0,1,30,0");
    // Saving changes nothing else.
    EXPECT_EQ(db.scalar("SELECT group_concat(StateID || ':' || Ordering) FROM tSelectedStates"), "2:1");
}

TEST_F(SettingControllerTest, AValueThatIsNoNumberReadsAsOff)
{
    // Writes text into the columns directly, as openSettings would store numbers over it. 'x1' has
    // no leading number and reads as 0, while ' 25 minutes' gives 25 past its blank, so that
    // reminder counts as on.
    db.execute("UPDATE tSetting SET Item0 = 'x1', Item3 = ' 25 minutes'");
    host.open();
    host.tapTab(1);
    auto& settings = host.settings();
    EXPECT_EQ(settings.notifications(), (std::array<int, 5> { 0, 1, 1, 1, 0 }));
    EXPECT_EQ(settings.difArray()[0], 25);
}

// A save that wrote nothing is said, and Save stays enabled to try again; once the cause is gone
// the same screen saves.
TEST_F(SettingControllerTest, ASaveThatWritesNothingIsSaidAndCanBeTriedAgain)
{
    struct Case {
        const char* name;
        std::function<void(FixtureDatabase&)> cause;
        std::function<void(FixtureDatabase&)> mend;
        const char* reason;
    };
    // Lives outside the cases, because one function opens the connection and another has to close
    // it.
    sqlite3* holder = nullptr;
    const Case cases[] = {
        { "refused", [](FixtureDatabase& d) { d.execute("CREATE TRIGGER refuse BEFORE UPDATE ON tSetting BEGIN SELECT RAISE(ABORT, 'refused'); END"); },
            [](FixtureDatabase& d) { d.execute("DROP TRIGGER refuse"); }, "refused" },
        { "no settings row", [](FixtureDatabase& d) { d.execute("DELETE FROM tSetting"); },
            [](FixtureDatabase& d) { d.execute("INSERT INTO tSetting(Item0, Item1, Item2, Item3, Item4) VALUES (1, 1, 1, 0, 0)"); }, "there is no settings row in " },
        { "locked",
            [&holder](FixtureDatabase& d) {
                MyDB::initialize().setLockWait(20, 1);
                // A second connection holds an exclusive transaction, so the save finds the file
                // locked until the COMMIT.
                sqlite3_open(d.databasePath().c_str(), &holder);
                sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
            },
            [&holder](FixtureDatabase&) {
                sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
                sqlite3_close(holder);
            },
            "is locked by another program" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened before the cause is set, since openSettings writes to the same table and would be
        // stopped by it too.
        auto& settings = openSettings({ 1, 1, 1, 0, 0 });
        tap({ 0, 1 });
        ASSERT_TRUE(saveButton().isEnabled());
        c.cause(db);
        tapSave();
        ui::AlertView* alert = host.window().visibleAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_NE(alert->message().find("تنظیمات ذخیره نشد"), std::string::npos) << alert->message();
        // Each cause has its own reason in the alert. With no settings row the UPDATE succeeds and
        // changes nothing, so it is the count of rows changed that gives it away, not an SQL
        // error.
        EXPECT_NE(alert->message().find(c.reason), std::string::npos) << alert->message();
        EXPECT_TRUE(saveButton().isEnabled());
        // The alert is closed before the second try, so that an alert found after it can only be a
        // new one.
        host.driver().tap(alert->convertToWindow(alert->buttonFrame().center()));
        host.driver().settle();

        c.mend(db);
        tapSave();
        EXPECT_EQ(host.window().visibleAlert(), nullptr);
        EXPECT_FALSE(saveButton().isEnabled());
        // The values are those on the screen, even where the mend inserted a fresh row with Item1
        // at 1.
        EXPECT_EQ(stored(), "1,0,1,0,0");
        EXPECT_EQ(settings.notifications()[1], 0);
        // Closes the options so the next case can open them again.
        host.root().dismissModalViewControllerAnimated(false);
        host.driver().settle();
    }
}

}
}
