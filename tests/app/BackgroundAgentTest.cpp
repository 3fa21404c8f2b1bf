#include "FixtureDatabase.h"

#include "app/BackgroundAgent.h"
#include "app/TrayStatus.h"
#include "calendar/Clock.h"
#include "store/DiagnosticLog.h"
#include "ui/platform/Application.h"
#include "ui/platform/Clock.h"
#include "ui/platform/NotificationService.h"
#include "ui/platform/RunLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

namespace tamril {
namespace {

using namespace std::chrono_literals;

constexpr int centre = 10;

// The agent's delegate on a headless application: both clocks are the toolkit's manual one, the
// host's file watcher is a table of callbacks the test calls as the host would.
class BackgroundAgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::Application::shared().reset();
        ui::RunLoop::main().reset();
        test::followManualClockFrom(test::persianMoment(1405, 2, 10, 10));
        db.addProvinceWithCentre(1, "خراسان رضوی", centre, "مشهد", test::sameTimesFrom14050210(12));
        db.select(centre, 1);
        db.setSettings({ 0, 1, 0, 0, 0 });

        auto& application = ui::Application::shared();
        application.setNotificationService(std::make_unique<ui::NotificationService>(db.directory() / "notifications"));
        application.setFileWatcher([this](const std::filesystem::path& file, std::function<void()> changed) {
            if (refuseWatches)
                return false;
            watched[file].push_back(std::move(changed));
            return true;
        });
        application.setDelegate(&agent);
    }
    void TearDown() override
    {
        DiagnosticLog::setEnabled(true);
        DiagnosticLog::setDebugEnabled(false);
        ui::Application::shared().reset();
        ui::RunLoop::main().reset();
        ui::Clock::reset();
        Clock::reset();
    }

    // The clock runs on, the loop's timers fire as they fall due.
    void run(std::chrono::milliseconds time)
    {
        ui::Clock::advance(time.count());
        ui::RunLoop::main().tick();
    }
    std::int64_t noon(int day) const { return test::persianMoment(1405, 2, day, 13, 5).time_since_epoch().count(); }
    std::vector<std::int64_t> scheduled() const
    {
        std::vector<std::int64_t> out;
        for (const auto& notification : ui::Application::shared().scheduledLocalNotifications())
            out.push_back(notification.fireDate);
        return out;
    }
    std::vector<std::int64_t> noons(int first, int last) const
    {
        std::vector<std::int64_t> out;
        for (int day = first; day <= last; ++day)
            out.push_back(noon(day));
        return out;
    }

    test::FixtureDatabase db;
    BackgroundAgent agent;
    bool refuseWatches { false }; // as inotify does when its watches run out
    std::map<std::filesystem::path, std::vector<std::function<void()>>> watched;
};

// Launched with no window, the agent schedules the six days itself and stays in the background,
// so that what falls due goes to the desktop.
TEST_F(BackgroundAgentTest, LaunchSchedulesAndStaysInTheBackground)
{
    ui::Application::shared().launchInBackground();
    EXPECT_EQ(ui::Application::shared().state(), ui::ApplicationState::Background);
    EXPECT_EQ(scheduled(), noons(10, 15));
}

// The agent's diagnostic lines go to the session log, but not one a reminder at every reschedule:
// those only when debugging.
TEST_F(BackgroundAgentTest, ReschedulingLogsEachReminderOnlyWhenDebugging)
{
    DiagnosticLog::setEnabled(true);
    DiagnosticLog::setDebugEnabled(false);
    testing::internal::CaptureStderr();
    ui::Application::shared().launchInBackground();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(scheduled().size(), 6u);

    DiagnosticLog::setDebugEnabled(true);
    testing::internal::CaptureStderr();
    agent.reschedule();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 6) << log;
    EXPECT_NE(log.find("30 4 2026 / 13:5\n"), std::string::npos) << log;
}

// Each midnight on Iran's clock reaches one day further, for as long as it runs.
TEST_F(BackgroundAgentTest, EveryMidnightReachesADayFurther)
{
    ui::Application::shared().launchInBackground();
    run(14h - 1s); // 23:59:59
    EXPECT_EQ(scheduled().back(), noon(15));
    for (int day = 11; day <= 14; ++day) {
        run(day == 11 ? 1s : 24h);
        EXPECT_EQ(scheduled().back(), noon(day + 5)) << "midnight before day " << day;
    }
}

// A change of the selection, the settings or the cities (the database file or its folder) is
// rescheduled once the burst of changes has settled.
TEST_F(BackgroundAgentTest, AChangedDatabaseIsRescheduledOnceItSettles)
{
    ui::Application::shared().launchInBackground();
    const auto database = db.databasePath();
    ASSERT_EQ(watched.count(database), 1u);
    ASSERT_EQ(watched.count(database.parent_path()), 1u);

    db.setSettings({ 0, 1, 1, 0, 0 });
    for (auto& changed : watched[database])
        changed();
    for (auto& changed : watched[database.parent_path()])
        changed();
    EXPECT_EQ(scheduled().size(), 6u) << "not before it settles";
    run(std::chrono::milliseconds(BackgroundAgent::settleMs));
    EXPECT_EQ(scheduled().size(), 12u);
}

// A watch the system refuses is said on stderr and in the tray's tooltip; meanwhile the database
// is read again every little while, so a change still reaches the schedule, and once the watch
// can be made again the agent says so and follows the changes as before.
TEST_F(BackgroundAgentTest, ARefusedWatchIsSaidAndTheDatabaseReadAgainUntilItCanBeWatched)
{
    refuseWatches = true;
    testing::internal::CaptureStderr();
    ui::Application::shared().launchInBackground();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("refused to watch " + db.databasePath().string()), std::string::npos) << log;
    EXPECT_FALSE(agent.followsDatabase());
    EXPECT_NE(TrayStatus::content().toolTip.find(BackgroundAgent::notFollowing), std::string::npos);

    db.setSettings({ 0, 1, 1, 0, 0 });
    run(std::chrono::milliseconds(BackgroundAgent::pollMs));
    EXPECT_EQ(scheduled().size(), 12u) << "read again without a watch";

    refuseWatches = false;
    testing::internal::CaptureStderr();
    run(std::chrono::milliseconds(BackgroundAgent::pollMs));
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("following the changes to " + db.databasePath().string() + " again"), std::string::npos) << log;
    EXPECT_TRUE(agent.followsDatabase());
    EXPECT_EQ(TrayStatus::content().toolTip.find(BackgroundAgent::notFollowing), std::string::npos);
    ASSERT_EQ(watched.count(db.databasePath()), 1u);
    db.setSettings({ 0, 1, 0, 0, 0 });
    for (auto& changed : watched[db.databasePath()])
        changed();
    run(std::chrono::milliseconds(BackgroundAgent::settleMs));
    EXPECT_EQ(scheduled().size(), 6u);
}

// After a sleep across days the host says the time changed: the schedule starts from the new day
// at once, without waiting for the next midnight.
TEST_F(BackgroundAgentTest, WakingFromSleepReschedulesFromTheNewDay)
{
    ui::Application::shared().launchInBackground();
    ui::Clock::advance(std::chrono::milliseconds(52h).count()); // asleep, the loop stood still: 14:00 on day 12
    ui::Application::shared().significantTimeChange();
    EXPECT_EQ(scheduled(), noons(13, 17));
}

}
}
