// A window's loop watches the store only from startWatching() on, after its first frame, and then
// reads again whatever another process wrote before.
#include "ui/Application.h"
#include "ui/Clock.h"
#include "ui/NotificationService.h"
#include "ui/RunLoop.h"
#include "ui/qt/QtRunLoop.h"
#include "ui/qt/QtTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

class RecordingNotifier : public DesktopNotifier {
public:
    void show(const LocalNotification& notification) override { shown.push_back(notification.alertBody); }
    std::vector<std::string> shown;
};

class QtRunLoopWatchingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::host();
        Clock::reset();
        RunLoop::main().reset();
        auto& application = Application::shared();
        application.reset();
        m_folder = std::filesystem::temp_directory_path() / ("tamril-qt-watching-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        application.setNotificationService(std::make_unique<NotificationService>(m_folder / "notifications"));
        application.setDesktopNotifier(&m_notifier);
        application.enterBackground();
    }
    void TearDown() override
    {
        Application::shared().reset();
        RunLoop::main().reset();
        std::filesystem::remove_all(m_folder);
    }

    void scheduleElsewhere(const std::string& body)
    {
        NotificationService other(m_folder / "notifications");
        other.schedule({ .fireDate = Clock::now() + 50, .timeZone = "Asia/Tehran", .alertBody = body, .alertAction = "",
            .soundName = "0.wav", .userInfo = {} });
    }

    std::filesystem::path m_folder;
    RecordingNotifier m_notifier;
};

TEST_F(QtRunLoopWatchingTest, LaterWatchesFromStartWatchingOnAndCatchesUp)
{
    QtRunLoop loop({}, QtRunLoop::Watching::Later);
    loop.service();
    scheduleElsewhere("سحر");
    test::waitUntil([] { return false; }, 300);
    EXPECT_TRUE(m_notifier.shown.empty()) << "watched before startWatching()";

    loop.startWatching();
    ASSERT_TRUE(test::waitUntil([&] { return !m_notifier.shown.empty(); })) << "the earlier change was not read";
    EXPECT_EQ(m_notifier.shown[0], "سحر");

    scheduleElsewhere("افطار");
    ASSERT_TRUE(test::waitUntil([&] { return m_notifier.shown.size() >= 2; })) << "not watched after startWatching()";
    EXPECT_EQ(m_notifier.shown[1], "افطار");
}

}
