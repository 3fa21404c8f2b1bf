/*
 * Checks the notifier where no notification server answers: the summary text, which sound names
 * lead to a file, and that showing fails quietly. The suite holds a private session bus, so
 * nothing reaches the real desktop. Each test gets a folder with one sound inside "resources" and
 * one file beside it, and builds its notifier on "resources".
 */
#include "ui/qt/QtDesktopNotifier.h"
#include "app/TemporaryDirectory.h"
#include "ui/qt/DesktopSoundPlayer.h"
#include "ui/qt/PulseServer.h"
#include "ui/qt/QtTestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

class QtDesktopNotifierTest : public ::testing::Test {
protected:
    // No notification server but ours, if any: none on the desktop the tests run on shows a thing.
    static void SetUpTestSuite()
    {
        test::host();
        bus = new test::PrivateSessionBus;
    }
    static void TearDownTestSuite()
    {
        delete bus;
        bus = nullptr;
    }
    void SetUp() override
    {
        test::host();
        m_folder = tamril::test::makeTemporaryFolder("tamril-qt-notifier");
        std::filesystem::create_directories(m_folder / "resources");
        test::writeTone(m_folder / "resources" / "0.wav", 440, 0.1);
        // It exists so that the "../outside.wav" case is refused for its place and not because the
        // file is missing.
        std::ofstream(m_folder / "outside.wav") << "x";
    }
    // A notifier is local to its test, so it is gone before the folder is removed and before
    // m_player, which it was given, is destroyed.
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
    DesktopSoundPlayer m_player { {} };
    static inline test::PrivateSessionBus* bus { nullptr };
};

// The summary is the program's name whatever the alert's button says ("Ok" on every reminder).
TEST_F(QtDesktopNotifierTest, SummaryIsTheProgramsName)
{
    LocalNotification notification;
    EXPECT_EQ(QtDesktopNotifier::summary(notification), QStringLiteral("تمریل"));
    notification.alertAction = "Ok";
    EXPECT_EQ(QtDesktopNotifier::summary(notification), QStringLiteral("تمریل"));
}

TEST_F(QtDesktopNotifierTest, SoundIsAFileOfTheResourcesOnly)
{
    QtDesktopNotifier notifier(m_folder / "resources", m_player);
    LocalNotification notification;
    EXPECT_FALSE(notifier.soundFile(notification));
    notification.soundName = "0.wav";
    EXPECT_EQ(notifier.soundFile(notification), m_folder / "resources" / "0.wav");
    notification.soundName = "1.wav";
    EXPECT_FALSE(notifier.soundFile(notification)) << "missing";
    notification.soundName = "../outside.wav";
    EXPECT_FALSE(notifier.soundFile(notification));
}

// Tests run without a notification server and, mostly, without a sound device: neither is an error.
TEST_F(QtDesktopNotifierTest, ShowsWithoutAServerOrASoundDevice)
{
    if (bus->address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon to run a private session bus";
    QtDesktopNotifier notifier(m_folder / "resources", m_player);
    LocalNotification notification { .fireDate = 0, .timeZone = "Asia/Tehran", .alertBody = "اذان صبح به افق تهران",
        .alertAction = "", .soundName = "0.wav", .userInfo = {} };
    // The private bus has no owner for the notification service, so the result must be false. The
    // caller can then keep the reminder and try again.
    const bool shown = notifier.show(notification);
    // A second try after a failed one must also return without trouble; its result is not looked
    // at.
    notifier.show(notification);
    EXPECT_FALSE(shown) << "not shown, so it stays to be shown later";
}

}
