#include "ControllerJournal.h"
#include "app/TemporaryDirectory.h"
#include "Reminder.h"

#include "ui/platform/Application.h"
#include "ui/platform/Clock.h"
#include "ui/testing/TestDriver.h"
#include "ui/views/Window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace tamril::ui {
namespace {

using testing::reminder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class RecordingDelegate : public ApplicationDelegate {
public:
    bool didFinishLaunching(Application&) override { return add("didFinishLaunching"); }
    void willEnterForeground(Application&) override { add("willEnterForeground"); }
    void didBecomeActive(Application&) override { add("didBecomeActive"); }
    void willResignActive(Application&) override { add("willResignActive"); }
    void didEnterBackground(Application&) override { add("didEnterBackground"); }
    void willTerminate(Application&) override { add("willTerminate"); }
    void didReceiveLocalNotification(Application&, const LocalNotification& notification) override
    {
        received.push_back(notification);
    }
    bool add(const char* call)
    {
        calls.emplace_back(call);
        return true;
    }
    std::vector<std::string> calls;
    std::vector<LocalNotification> received;
};

class RecordingNotifier : public DesktopNotifier {
public:
    bool show(const LocalNotification& notification) override
    {
        shown.push_back(notification);
        return true;
    }
    std::vector<LocalNotification> shown;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::resetToolkit();
        Application::shared().setDelegate(&delegate);
    }
    void TearDown() override
    {
        Application::shared().reset();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    Application& app = Application::shared();
    RecordingDelegate delegate;
    std::filesystem::path folder = tamril::test::makeTemporaryFolder("tamril-application");
};

// What the host can tell the application.
enum class Host { Launch, Activate, Resign, Background, Foreground, Quit };

void tell(Application& app, Host event)
{
    switch (event) {
    case Host::Launch: app.launch(); break;
    case Host::Activate: app.becomeActive(); break;
    case Host::Resign: app.resignActive(); break;
    case Host::Background: app.enterBackground(); break;
    case Host::Foreground: app.enterForeground(); break;
    case Host::Quit: app.terminate(); break;
    }
}

struct LifecycleCase {
    const char* name;
    std::vector<Host> host;
    std::vector<std::string> delegate;
    ApplicationState state;
};

class LifecycleTest : public ApplicationTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleTest, TheDelegateHearsThePlatformsOrderOnce)
{
    for (Host event : GetParam().host)
        tell(app, event);
    EXPECT_THAT(delegate.calls, ElementsAreArray(GetParam().delegate));
    EXPECT_EQ(app.state(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Events, LifecycleTest,
    ::testing::Values(
        LifecycleCase { "Launch", { Host::Launch }, { "didFinishLaunching", "didBecomeActive" }, ApplicationState::Active },
        LifecycleCase { "LaunchTwice", { Host::Launch, Host::Launch, Host::Activate },
            { "didFinishLaunching", "didBecomeActive" }, ApplicationState::Active },
        LifecycleCase { "FocusLostAndRegained", { Host::Launch, Host::Resign, Host::Resign, Host::Activate },
            { "didFinishLaunching", "didBecomeActive", "willResignActive", "didBecomeActive" }, ApplicationState::Active },
        LifecycleCase { "MinimisedAndRestored", { Host::Launch, Host::Background, Host::Foreground },
            { "didFinishLaunching", "didBecomeActive", "willResignActive", "didEnterBackground",
                "willEnterForeground", "didBecomeActive" },
            ApplicationState::Active },
        LifecycleCase { "FocusLostThenMinimised", { Host::Launch, Host::Resign, Host::Background, Host::Background },
            { "didFinishLaunching", "didBecomeActive", "willResignActive", "didEnterBackground" },
            ApplicationState::Background },
        LifecycleCase { "ActivatedFromTheBackground", { Host::Launch, Host::Background, Host::Activate },
            { "didFinishLaunching", "didBecomeActive", "willResignActive", "didEnterBackground",
                "willEnterForeground", "didBecomeActive" },
            ApplicationState::Active },
        LifecycleCase { "RestoredWhileOnlyUnfocused", { Host::Launch, Host::Resign, Host::Foreground },
            { "didFinishLaunching", "didBecomeActive", "willResignActive", "didBecomeActive" },
            ApplicationState::Active },
        LifecycleCase { "Quit", { Host::Launch, Host::Quit, Host::Quit },
            { "didFinishLaunching", "didBecomeActive", "willTerminate" }, ApplicationState::NotRunning },
        LifecycleCase { "NothingBeforeLaunch", { Host::Activate, Host::Foreground, Host::Background, Host::Quit },
            {}, ApplicationState::NotRunning }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplicationTest, LaunchShowsTheWindowTheDelegateMakes)
{
    // The delegate's launch makes the window key, and the root appears before didBecomeActive.
    testing::Journal journal;
    struct Launching : RecordingDelegate {
        testing::Journal* journal {};
        Window window;
        bool didFinishLaunching(Application& app) override
        {
            window.setRootViewController(std::make_unique<testing::Probe>("main", *journal));
            window.makeKeyAndVisible();
            return RecordingDelegate::didFinishLaunching(app);
        }
        void didBecomeActive(Application&) override { journal->add("app.didBecomeActive"); }
    } launching;
    launching.journal = &journal;
    app.setDelegate(&launching);
    app.launch();
    EXPECT_EQ(app.keyWindow(), &launching.window);
    EXPECT_THAT(journal.take(), ElementsAre("main.didLoad", "main.willAppear", "main.didAppear", "app.didBecomeActive"));
    app.setDelegate(nullptr);
}

// Work the first frame does not need runs at once without a host that paints, and otherwise
// when that host runs it, in the order it was asked for.
TEST_F(ApplicationTest, WorkAfterTheFirstFrameWaitsForTheHostThatPaints)
{
    std::vector<std::string> done;
    app.afterFirstFrame([&done] { done.push_back("at once"); });
    EXPECT_THAT(done, ElementsAre("at once"));

    std::vector<std::function<void()>> deferred;
    app.setFirstFrameDeferral([&deferred](std::function<void()> work) { deferred.push_back(std::move(work)); });
    app.afterFirstFrame([&done] { done.push_back("first"); });
    app.afterFirstFrame([&done] { done.push_back("second"); });
    EXPECT_THAT(done, ElementsAre("at once"));
    ASSERT_EQ(deferred.size(), 2u);
    for (auto& work : deferred)
        work();
    EXPECT_THAT(done, ElementsAre("at once", "first", "second"));

    app.reset();
    app.afterFirstFrame([&done] { done.push_back("after reset"); });
    EXPECT_EQ(deferred.size(), 2u);
    EXPECT_EQ(done.back(), "after reset");
}

TEST_F(ApplicationTest, OpenURLUsesTheInstalledOpener)
{
    EXPECT_FALSE(app.openURL("https://tamril.example.org"));
    std::vector<std::string> opened;
    app.setURLOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(app.openURL("https://tamril.example.org"));
    EXPECT_THAT(opened, ElementsAre("https://tamril.example.org"));
}

TEST_F(ApplicationTest, NotificationsAreScheduledListedAndCancelledThroughTheService)
{
    EXPECT_TRUE(app.scheduleLocalNotification(reminder(1000, "ignored: no service yet")));
    EXPECT_THAT(app.scheduledLocalNotifications(), IsEmpty());

    app.setNotificationService(std::make_unique<NotificationService>(folder / "notifications"));
    const std::int64_t now = Clock::now();
    EXPECT_TRUE(app.scheduleLocalNotification(reminder(now + 2000, "دوم")));
    EXPECT_TRUE(app.scheduleLocalNotification(reminder(now + 1000, "اول")));
    auto scheduled = app.scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0], reminder(now + 1000, "اول"));
    EXPECT_EQ(scheduled[1].alertBody, "دوم");
    EXPECT_TRUE(app.cancelAllLocalNotifications());
    EXPECT_THAT(app.scheduledLocalNotifications(), IsEmpty());
}

TEST_F(ApplicationTest, ADueNotificationGoesToTheDelegateWhileActiveAndToTheDesktopOtherwise)
{
    RecordingNotifier notifier;
    app.setDesktopNotifier(&notifier);
    app.setNotificationService(std::make_unique<NotificationService>(folder / "notifications"));
    app.launch();
    const std::int64_t now = Clock::now();
    EXPECT_TRUE(app.scheduleLocalNotification(reminder(now + 60'000, "اذان ظهر به افق تهران")));
    EXPECT_TRUE(app.scheduleLocalNotification(reminder(now + 120'000, "اذان مغرب به افق تهران")));

    Clock::advance(59'999);
    app.deliverDueNotifications();
    EXPECT_THAT(delegate.received, IsEmpty()) << "not before its instant";
    Clock::advance(1);
    app.deliverDueNotifications();
    ASSERT_EQ(delegate.received.size(), 1u);
    EXPECT_EQ(delegate.received[0].alertBody, "اذان ظهر به افق تهران");
    app.deliverDueNotifications();
    EXPECT_EQ(delegate.received.size(), 1u) << "delivered once";

    app.enterBackground();
    Clock::advance(60'000);
    app.deliverDueNotifications();
    EXPECT_EQ(delegate.received.size(), 1u);
    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].alertBody, "اذان مغرب به افق تهران");
    EXPECT_THAT(app.scheduledLocalNotifications(), IsEmpty());
}

// A reminder leaves the store only once it was shown: with nothing to show it on, it waits.
TEST_F(ApplicationTest, WithoutADesktopNotifierADueNotificationStays)
{
    app.setNotificationService(std::make_unique<NotificationService>(folder / "notifications"));
    EXPECT_TRUE(app.scheduleLocalNotification(reminder(Clock::now(), "now")));
    auto delivery = app.deliverDueNotifications();
    EXPECT_EQ(delivery.waiting, 1);
    EXPECT_EQ(app.scheduledLocalNotifications().size(), 1u);
    EXPECT_THAT(delegate.received, IsEmpty()) << "not running: not the delegate's";
}

}
}
