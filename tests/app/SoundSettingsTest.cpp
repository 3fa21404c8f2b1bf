// The settings screen's sounds: chosen through the desktop's open dialog, copied into the data
// folder, refused with a word when bad, played and stopped, and saved with the rest.
#include "AnsweringSaver.h"
#include "OptionsTestSupport.h"
#include "RecordingSoundPlayer.h"

#include "app/ReminderSounds.h"
#include "app/SettingController.h"
#include "store/MyDB.h"
#include "store/Paths.h"
#include "ui/platform/Application.h"
#include "ui/views/AlertView.h"
#include "ui/views/Button.h"
#include "ui/views/Label.h"
#include "ui/views/Slider.h"
#include "ui/views/Switch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace tamril::test {
namespace {

using Kind = ReminderSounds::Kind;
constexpr int soundSection = 7;

class SoundSettingsTest : public ::testing::Test {
protected:
    SoundSettingsTest()
    {
        addOptionsPlaces(db);
        db.select(2, 1);
        ui::Application::shared().setDocumentSaver(&dialogs);
        ui::Application::shared().setSoundPlayer(&player);
        host.open();
        host.tapTab(1);
    }
    ~SoundSettingsTest() override
    {
        ui::Application::shared().setDocumentSaver(nullptr);
        ui::Application::shared().setSoundPlayer(nullptr);
    }

    SettingController& settings() { return host.settings(); }
    ui::TableViewCell& cell(int row) { return host.settingsCell({ soundSection, row }); }
    // The row's own label, after the cell's two.
    std::string choiceOf(Kind kind)
    {
        std::vector<ui::Label*> labels;
        cell(2 * static_cast<int>(kind)).findAll(labels);
        return labels.back()->text();
    }
    // The kind's buttons, from the right: a file, the shipped sound, none, the preview.
    ui::Button& button(Kind kind, int index)
    {
        std::vector<ui::Button*> buttons;
        cell(2 * static_cast<int>(kind) + 1).findAll(buttons);
        return *buttons.at(static_cast<size_t>(index));
    }
    // A chosen file is checked on a thread: waited for, as the window's loop waits for it.
    void tap(Kind kind, int index)
    {
        host.driver().tap(button(kind, index));
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (settings().sounds().checking() && std::chrono::steady_clock::now() < bound) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            host.driver().step(16);
        }
        EXPECT_FALSE(settings().sounds().checking());
        host.driver().step(16); // the rows drawn again
        host.driver().settle();
    }
    void save() { host.tapBarButton(host.settingsNavigation(), true); }
    std::string stored(const char* column) const { return db.scalar(std::string("SELECT ") + column + " FROM tSetting"); }
    std::filesystem::path userFile(const char* name)
    {
        const auto file = db.directory() / "music" / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "the user's recording";
        return file;
    }

    FixtureDatabase db;
    OptionsHost host;
    AnsweringSaver dialogs;
    RecordingSoundPlayer player;
};

// A file chosen is checked, copied into the data folder and shown; Save keeps the copy's path,
// which outlives the original.
TEST_F(SoundSettingsTest, AChosenFileIsCopiedAndSaved)
{
    EXPECT_EQ(choiceOf(Kind::Call), "صدای برنامه");
    dialogs.answer = userFile("اذان.opus");
    tap(Kind::Call, 0);
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].title, "صدای اذان");
    EXPECT_NE(std::find(dialogs.openRequests[0].patterns.begin(), dialogs.openRequests[0].patterns.end(), "*.opus"),
        dialogs.openRequests[0].patterns.end());
    EXPECT_EQ(host.window().visibleAlert(), nullptr);
    EXPECT_EQ(choiceOf(Kind::Call), "اذان.opus");
    EXPECT_TRUE(settings().navigationItem().rightBarButtonItem()->isEnabled());

    save();
    const std::filesystem::path copy = stored("SoundCall");
    EXPECT_EQ(copy.parent_path(), std::filesystem::absolute(Paths::dataDirectory() / "sounds" / "call"));
    std::filesystem::remove(*dialogs.answer);
    EXPECT_TRUE(std::filesystem::exists(copy));

    // Another file replaces it, and the copy no setting names goes once saved.
    dialogs.answer = userFile("other.ogg");
    tap(Kind::Call, 0);
    save();
    EXPECT_EQ(std::filesystem::path(stored("SoundCall")).filename(), "other.ogg");
    EXPECT_FALSE(std::filesystem::exists(copy));
}

// A cancel changes nothing and says nothing; a dialog that cannot open, or a file that cannot
// be a sound, is said, and nothing changes either.
TEST_F(SoundSettingsTest, ACancelOrABadFileChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* said; // nullptr: nothing said
    };
    const Case cases[] = {
        { "cancelled", [&] { dialogs.answer.reset(); }, nullptr },
        { "no dialog", [&] { dialogs.answer.reset(); dialogs.error = "the desktop offers no open dialog"; }, "the desktop offers no open dialog" },
        { "not a sound", [&] { dialogs.answer = userFile("words.mp3"); player.bad = { "words.mp3" }; }, "words.mp3 is not a sound" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.error.clear();
        c.arrange();
        tap(Kind::Iftar, 0);
        auto* alert = host.window().visibleAlert();
        EXPECT_EQ(alert != nullptr, c.said != nullptr);
        if (alert) {
            EXPECT_NE(alert->message().find(c.said), std::string::npos) << alert->message();
            host.driver().tap(alert->convertToWindow(alert->buttonFrame().center()));
            host.driver().settle();
        }
        EXPECT_EQ(choiceOf(Kind::Iftar), "صدای برنامه");
        EXPECT_FALSE(settings().navigationItem().rightBarButtonItem()->isEnabled());
        EXPECT_FALSE(std::filesystem::exists(ReminderSounds::folder() / "iftar" / "words.mp3"));
    }
}

// The shipped sound and none are a tap each; none has nothing to play.
TEST_F(SoundSettingsTest, ShippedOrNone)
{
    tap(Kind::Predawn, 2);
    EXPECT_EQ(choiceOf(Kind::Predawn), "بی‌صدا");
    EXPECT_FALSE(button(Kind::Predawn, 2).isEnabled());
    EXPECT_FALSE(button(Kind::Predawn, 3).isEnabled()) << "nothing to play";
    save();
    EXPECT_EQ(stored("SoundPredawn"), "none");
    tap(Kind::Predawn, 1);
    EXPECT_EQ(choiceOf(Kind::Predawn), "صدای برنامه");
    save();
    EXPECT_EQ(stored("SoundPredawn"), "default");
}

// The preview plays the kind's sound at the volume set, says «توقف» while it plays, stops at a
// second tap, and stops when the screen goes.
TEST_F(SoundSettingsTest, ThePreviewPlaysAndStops)
{
    auto& volume = *cell(2 * ReminderSounds::kindCount).find<ui::Slider>();
    volume.setValue(40);
    volume.sendActions(ui::ControlEvent::ValueChanged);
    tap(Kind::Prenoon, 3);
    ASSERT_EQ(player.played.size(), 1u);
    EXPECT_EQ(player.played[0].file, "1.wav");
    EXPECT_EQ(player.played[0].volume, 40);
    EXPECT_EQ(player.played[0].role, ui::SoundRole::Event);
    EXPECT_EQ(button(Kind::Prenoon, 3).title(), "توقف");
    tap(Kind::Prenoon, 3);
    EXPECT_EQ(player.stopped, std::vector<ui::SoundPlayer::Ticket> { 1 });
    EXPECT_EQ(button(Kind::Prenoon, 3).title(), "پخش");

    // A sound that ends by itself gives the button back its first word.
    tap(Kind::Call, 3);
    EXPECT_EQ(player.played.back().role, ui::SoundRole::Alarm);
    EXPECT_EQ(button(Kind::Call, 3).title(), "توقف");
    player.playing = 0;
    host.driver().step(1000);
    host.driver().settle();
    EXPECT_EQ(button(Kind::Call, 3).title(), "پخش");

    save();
    EXPECT_EQ(stored("Volume"), "40");
}

// Calls stay until seen by default; the switch keeps the server's own time instead.
TEST_F(SoundSettingsTest, CallsKeepTheServersTimeWhenSwitchedOff)
{
    EXPECT_EQ(stored("CallsResident"), "1");
    auto& toggle = *cell(2 * ReminderSounds::kindCount + 1).find<ui::Switch>();
    EXPECT_TRUE(toggle.isOn());
    host.driver().tap(toggle);
    host.driver().settle();
    save();
    EXPECT_EQ(stored("CallsResident"), "0");
}

}
}
