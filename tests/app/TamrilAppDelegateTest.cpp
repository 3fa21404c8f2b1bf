#include "FixtureDatabase.h"
#include "RecordingSoundPlayer.h"

#include "app/Alerts.h"
#include "app/CityTimes.h"
#include "app/CustomUITabBarController.h"
#include "app/InterfaceFiles.h"
#include "app/MainViewController.h"
#include "app/TamrilAppDelegate.h"
#include "calendar/Clock.h"
#include "calendar/DateTimePersian.h"
#include "store/MyDB.h"
#include "store/Notices.h"
#include "ui/controllers/NavigationController.h"
#include "ui/graphics/Font.h"
#include "ui/platform/Application.h"
#include "ui/platform/Clock.h"
#include "ui/platform/NotificationService.h"
#include "ui/platform/RunLoop.h"
#include "ui/platform/SoundPlayer.h"
#include "ui/testing/TestDriver.h"
#include "ui/views/AlertView.h"
#include "ui/views/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace tamril {
namespace {

using namespace std::chrono_literals;

constexpr int centre = 10;

class RecordingNotifier : public ui::DesktopNotifier {
public:
    bool show(const ui::LocalNotification& notification) override
    {
        shown.push_back(notification);
        return true;
    }
    std::vector<ui::LocalNotification> shown;
};

// What the window asked of the sound player.
using test::RecordingSoundPlayer;

// The delegate made by the main interface file, launched on a window driven headless. Both
// clocks are the toolkit's manual one, so stepping it moves "today" as well.
class TamrilAppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::Application::shared().reset();
        ui::RunLoop::main().reset();
        ui::FontMetrics::install(nullptr);
        Notices::reset();
        test::followManualClockFrom(test::persianMoment(1405, 2, 10, 10));

        db.addProvinceWithCentre(1, "خراسان رضوی", centre, "مشهد", test::sameTimesFrom14050210(12));
        db.select(centre, 1);
        db.setSettings({ 1, 1, 1, 0, 0 });

        auto& application = ui::Application::shared();
        application.setNotificationService(std::make_unique<ui::NotificationService>(db.directory() / "notifications"));
        application.setDesktopNotifier(&notifier);
        delegate = loadMainWindow();
        application.setDelegate(delegate.get());
        driver = std::make_unique<ui::TestDriver>(*delegate->window());
    }
    void TearDown() override
    {
        driver.reset();
        ui::Application::shared().reset();
        delegate.reset();
        ui::RunLoop::main().reset();
        ui::Clock::reset();
        Clock::reset();
    }

    void launch()
    {
        ui::Application::shared().launch();
        driver->settle();
    }
    MainViewController* main() const
    {
        return dynamic_cast<MainViewController*>(delegate->window()->rootViewController());
    }
    std::string pageDate() const { return CityTimes::dateKeyOf(main()->datasource().at(0).date.value()); }
    std::vector<ui::LocalNotification> scheduled() const
    {
        return ui::Application::shared().scheduledLocalNotifications();
    }
    std::int64_t at(int day, int hour, int minute) const
    {
        return test::persianMoment(1405, 2, day, hour, minute).time_since_epoch().count();
    }
    // Goes to the background, lets the clock run without ticking (the machine asleep, say), and
    // comes back.
    void awayFor(std::chrono::milliseconds time)
    {
        ui::Application::shared().enterBackground();
        ui::Clock::advance(time.count());
        ui::Application::shared().enterForeground();
        driver->settle();
    }

    test::FixtureDatabase db;
    RecordingNotifier notifier;
    std::unique_ptr<TamrilAppDelegate> delegate;
    std::unique_ptr<ui::TestDriver> driver;
};

// First run: the shipped copy is put in place before the reminders are rescheduled, so they
// already follow the shipped selection; then the main screen is the visible root.
TEST_F(TamrilAppDelegateTest, LaunchPutsTheDatabaseInPlaceThenReschedulesThenShowsTheMainScreen)
{
    std::filesystem::rename(db.databasePath(), db.resourcesDirectory() / "Icons");
    MyDB::reset();
    launch();

    EXPECT_TRUE(std::filesystem::exists(db.databasePath()));
    auto reminders = scheduled();
    ASSERT_EQ(reminders.size(), 17u); // today's dawn has passed at ten
    EXPECT_EQ(reminders.front().fireDate, at(10, 13, 5));
    EXPECT_EQ(reminders.back().fireDate, at(15, 19, 28));

    ASSERT_NE(main(), nullptr);
    EXPECT_EQ(main()->nibName(), "MainViewController");
    EXPECT_TRUE(delegate->window()->isVisible());
    EXPECT_EQ(ui::Application::shared().keyWindow(), delegate->window());
    EXPECT_EQ(ui::Application::shared().state(), ui::ApplicationState::Active);
    EXPECT_EQ(main()->pageCount(), 1);
    EXPECT_EQ(pageDate(), "14050210");
}

// The working copy put in place ahead, on its own thread, is the one the launch then uses; a
// launch that comes before that thread is done waits for it.
TEST_F(TamrilAppDelegateTest, TheWorkingCopyPutInPlaceAheadIsTheOneTheLaunchUses)
{
    std::filesystem::rename(db.databasePath(), db.resourcesDirectory() / "Icons");
    MyDB::reset();
    auto ahead = TamrilAppDelegate::prepareLaunch();
    launch();
    ahead.wait();

    EXPECT_TRUE(std::filesystem::exists(db.databasePath()));
    EXPECT_EQ(scheduled().size(), 17u);
    ASSERT_NE(main(), nullptr);
    EXPECT_EQ(main()->pageCount(), 1);
    EXPECT_EQ(pageDate(), "14050210");
}

// Under a host that paints, the main screen is built and shown first and the reminders are
// rescheduled once the host runs the work it was given for after the first frame.
TEST_F(TamrilAppDelegateTest, UnderAPaintingHostTheRemindersFollowTheFirstFrame)
{
    std::vector<std::function<void()>> deferred;
    ui::Application::shared().setFirstFrameDeferral(
        [&deferred](std::function<void()> work) { deferred.push_back(std::move(work)); });
    launch();

    ASSERT_NE(main(), nullptr);
    EXPECT_EQ(main()->pageCount(), 1);
    EXPECT_TRUE(scheduled().empty());
    ASSERT_EQ(deferred.size(), 1u);
    ui::Application::shared().setFirstFrameDeferral({});
    deferred.front()();
    EXPECT_FALSE(scheduled().empty());
}

// Returning on the same day reschedules the reminders and leaves the pages as they are.
TEST_F(TamrilAppDelegateTest, ForegroundOnTheSameDay)
{
    launch();
    db.setSettings({ 0, 0, 1, 0, 0 });
    db.execute("UPDATE tStates SET Name = 'نام تازه' WHERE StateID = 10");
    awayFor(2h);

    EXPECT_EQ(scheduled().size(), 6u);
    EXPECT_EQ(main()->datasource().at(0).name, "مشهد");
}

// Returning on a later day: rescheduled from the new day, then the pages rebuilt for it.
TEST_F(TamrilAppDelegateTest, ForegroundOnANewDay)
{
    launch();
    db.execute("UPDATE tStates SET Name = 'نام تازه' WHERE StateID = 10");
    awayFor(24h);

    auto reminders = scheduled();
    ASSERT_FALSE(reminders.empty());
    EXPECT_EQ(reminders.front().fireDate, at(11, 13, 5));
    EXPECT_EQ(reminders.back().fireDate, at(16, 19, 28));
    EXPECT_EQ(pageDate(), "14050211");
    EXPECT_EQ(main()->datasource().at(0).name, "نام تازه");
}

// The options screen is presented over the main screen, which stays the root: after it was
// used and closed, a new day is still noticed.
TEST_F(TamrilAppDelegateTest, ForegroundOnANewDayAfterTheOptionsScreen)
{
    launch();
    main()->showSelector();
    driver->settle();
    auto* tabs = dynamic_cast<CustomUITabBarController*>(main()->modalViewController());
    ASSERT_NE(tabs, nullptr);
    auto& list = dynamic_cast<ui::NavigationController&>(*tabs->viewControllers().at(0));
    auto& bar = list.navigationBar();
    driver->tap(bar.convertToWindow(bar.rightButtonFrame().center()));
    driver->settle();
    ASSERT_EQ(main()->modalViewController(), nullptr);

    awayFor(24h);
    EXPECT_NE(main(), nullptr);
    EXPECT_EQ(pageDate(), "14050211");
    EXPECT_EQ(scheduled().front().fireDate, at(11, 13, 5));
}

// A working copy found broken at launch is replaced with the user's rows carried over, and the
// window says so once; the selection is back on the main screen.
TEST_F(TamrilAppDelegateTest, ABrokenWorkingCopyIsRestoredAndTheWindowSaysSo)
{
    // The shipped copy: the same places and times, no selection.
    db.execute("DELETE FROM tSelectedStates");
    std::filesystem::copy_file(db.databasePath(), db.resourcesDirectory() / "Icons");
    db.select(centre, 1);
    {
        std::fstream file(db.databasePath(), std::ios::in | std::ios::out | std::ios::binary);
        file.write("garbage garbage!", 16);
    }
    testing::internal::CaptureStderr();
    launch();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Restored: 1 selected city, the reminder settings."), std::string::npos) << log;
    ui::AlertView* alert = delegate->window()->visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert->message().find("بازیابی شد: ١ شهر انتخاب‌شده، تنظیمات یادآوری."), std::string::npos)
        << alert->message();
    ASSERT_EQ(main()->datasource().size(), 1u);
    EXPECT_EQ(main()->datasource()[0].name, "مشهد");
    driver->tap(alert->convertToWindow(alert->buttonFrame().center()));
    driver->settle();
    EXPECT_EQ(delegate->window()->visibleAlert(), nullptr);
}

// A reschedule that cannot be stored (here a folder stands where the store's new copy is
// written) is said in an alert over the window, not only on stderr; the same failure again is
// not said twice, and once it has been overcome a new one is said again.
TEST_F(TamrilAppDelegateTest, AFailedRescheduleIsSaidInAnAlert)
{
    const auto blocker = db.directory() / "notifications.tmp";
    std::filesystem::create_directory(blocker);
    testing::internal::CaptureStderr();
    launch();
    ui::RunLoop::main().tick(); // the host's loop comes round once the window is up
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("reminders not rescheduled: cannot write the reminder store"), std::string::npos) << log;
    ui::AlertView* alert = delegate->window()->visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message().find(TamrilAppDelegate::remindersNotRescheduled), 0u) << alert->message();
    EXPECT_NE(alert->message().find("cannot write the reminder store"), std::string::npos) << alert->message();
    driver->tap(alert->convertToWindow(alert->buttonFrame().center()));
    driver->settle();

    testing::internal::CaptureStderr();
    awayFor(1min);
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("reminders not rescheduled"), std::string::npos) << log;
    EXPECT_EQ(delegate->window()->visibleAlert(), nullptr) << "the same failure is said once";

    std::filesystem::remove(blocker);
    awayFor(1min);
    EXPECT_EQ(delegate->window()->visibleAlert(), nullptr);
    EXPECT_EQ(scheduled().size(), 17u);
    std::filesystem::create_directory(blocker);
    testing::internal::CaptureStderr();
    awayFor(24h);
    testing::internal::GetCapturedStderr();
    EXPECT_NE(delegate->window()->visibleAlert(), nullptr) << "a new day's schedule could not be stored";
}

// A reminder that falls due while the window is active is an alert with its text, no title and
// «تأیید»; the button only closes it. In the background it goes to the desktop instead.
TEST_F(TamrilAppDelegateTest, ArrivingReminderShowsAnAlert)
{
    launch();
    driver->step(at(10, 13, 5) - ui::Clock::now());
    ui::Application::shared().deliverDueNotifications();

    ui::AlertView* alert = delegate->window()->visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "اذان ظهر به افق مشهد");
    EXPECT_EQ(alert->cancelButtonTitle(), Alerts::ok);
    EXPECT_TRUE(notifier.shown.empty());
    EXPECT_EQ(scheduled().size(), 16u);

    driver->tap(alert->convertToWindow(alert->buttonFrame().center()));
    driver->settle();
    EXPECT_EQ(delegate->window()->visibleAlert(), nullptr);
    EXPECT_EQ(scheduled().size(), 16u);

    ui::Application::shared().enterBackground();
    ui::Clock::advance(at(10, 19, 28) - ui::Clock::now());
    ui::Application::shared().deliverDueNotifications();
    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].alertBody, "اذان مغرب به افق مشهد");
    EXPECT_EQ(delegate->window()->visibleAlert(), nullptr);
}

// The alert of a reminder sounds; its button, or Escape, stops that sound.
TEST_F(TamrilAppDelegateTest, TheAlertsButtonOrEscapeStopsItsSound)
{
    RecordingSoundPlayer player;
    ui::Application::shared().setSoundPlayer(&player);
    launch();
    const std::function<void()> closers[] = {
        [&] {
            ui::AlertView* alert = delegate->window()->visibleAlert();
            driver->tap(alert->convertToWindow(alert->buttonFrame().center()));
        },
        [&] { driver->press(ui::Key::Escape); },
    };
    const std::int64_t calls[] = { at(10, 13, 5), at(10, 19, 28) };
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "the button" : "Escape");
        driver->step(calls[i] - ui::Clock::now());
        ui::Application::shared().deliverDueNotifications();
        ASSERT_NE(delegate->window()->visibleAlert(), nullptr);
        ASSERT_EQ(player.played.size(), i + 1);
        EXPECT_EQ(player.played.back().file, "0.wav");
        EXPECT_EQ(player.played.back().role, ui::SoundRole::Alarm);
        EXPECT_EQ(player.stopped.size(), i);

        closers[i]();
        driver->settle();
        EXPECT_EQ(delegate->window()->visibleAlert(), nullptr);
        ASSERT_EQ(player.stopped.size(), i + 1);
        EXPECT_EQ(player.stopped.back(), i + 1) << "the alert's own sound";
    }
}

// Left open past midnight, the main screen turns to the new day and the reminders reach one
// day further, every night.
TEST_F(TamrilAppDelegateTest, MidnightTurnsThePageAndReschedules)
{
    launch();
    driver->step(at(10, 23, 59) - ui::Clock::now());
    EXPECT_EQ(pageDate(), "14050210");
    EXPECT_EQ(scheduled().back().fireDate, at(15, 19, 28));

    driver->step(60'000);
    EXPECT_EQ(main()->today().day(), 11);
    EXPECT_EQ(pageDate(), "14050211");
    EXPECT_EQ(scheduled().size(), 18u);
    EXPECT_EQ(scheduled().back().fireDate, at(16, 19, 28));

    driver->step(24 * 3600'000);
    EXPECT_EQ(pageDate(), "14050212");
    EXPECT_EQ(scheduled().back().fireDate, at(17, 19, 28));
}

}
}
