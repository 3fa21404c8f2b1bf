#include "BackgroundFixture.h"
#include "ui/platform/Application.h"
#include "ui/platform/Clock.h"
#include "ui/platform/NotificationService.h"
#include "ui/platform/RunLoop.h"
#include "ui/qt/QtRunLoop.h"
#include "ui/qt/QtTestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <limits>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

class QtRunLoopTest : public test::BackgroundFixture { };

TEST_F(QtRunLoopTest, DeliversEachNotificationOnceAtItsInstant)
{
    const std::int64_t start = Clock::now();
    EXPECT_TRUE(Application::shared().scheduleLocalNotification(reminder(start + 300, "اذان ظهر")));
    EXPECT_TRUE(Application::shared().scheduleLocalNotification(reminder(start + 150, "اذان صبح")));
    QtRunLoop loop;
    loop.service();
    EXPECT_TRUE(m_notifier.shown.empty());
    ASSERT_TRUE(test::waitUntil([&] { return m_notifier.shown.size() >= 2; }));
    EXPECT_EQ(m_notifier.shown[0].first.alertBody, "اذان صبح");
    EXPECT_GE(m_notifier.shown[0].second, start + 150);
    EXPECT_EQ(m_notifier.shown[1].first.alertBody, "اذان ظهر");
    EXPECT_GE(m_notifier.shown[1].second, start + 300);
    // A notification leaves the store once shown; out of it, it cannot come again.
    EXPECT_TRUE(test::waitUntil([] { return Application::shared().scheduledLocalNotifications().empty(); }));
    EXPECT_EQ(m_notifier.shown.size(), 2u);
}

TEST_F(QtRunLoopTest, WakesWhenAnotherProcessChangesTheStore)
{
    QtRunLoop loop;
    loop.service();
    QCoreApplication::processEvents();
    // What the window's process does to the file while the agent sleeps with nothing scheduled.
    NotificationService other(m_folder / "notifications");
    EXPECT_TRUE(other.schedule(reminder(Clock::now() + 100, "سحر")));
    ASSERT_TRUE(test::waitUntil([&] { return !m_notifier.shown.empty(); }));
    EXPECT_EQ(m_notifier.shown[0].first.alertBody, "سحر");

    EXPECT_TRUE(other.schedule(reminder(Clock::now() + 100, "افطار")));
    ASSERT_TRUE(test::waitUntil([&] { return m_notifier.shown.size() >= 2; }));
    EXPECT_EQ(m_notifier.shown[1].first.alertBody, "افطار");
}

TEST_F(QtRunLoopTest, RunsTheToolkitsTimersAndRepaintsWhenAsked)
{
    int repaints = 0;
    QtRunLoop loop([&] {
        ++repaints;
        RunLoop::main().clearNeedsDisplay();
    });
    loop.service();
    EXPECT_EQ(repaints, 1) << "the first frame";
    bool fired = false;
    const std::int64_t start = Clock::now();
    RunLoop::main().after(100, [&] { fired = true; });
    ASSERT_TRUE(test::waitUntil([&] { return fired; }));
    EXPECT_GE(Clock::now(), start + 100);

    float last = -1;
    RunLoop::main().animate(100, [&](float t) {
        last = t;
        RunLoop::main().setNeedsDisplay();
    });
    ASSERT_TRUE(test::waitUntil([&] { return !RunLoop::main().hasAnimations(); }));
    EXPECT_EQ(last, 1);
    EXPECT_GE(repaints, 3) << "frames while it ran";
}

// A store line with the largest fire date while the clock is in year 1: the loop arms a sane
// timer and then sleeps, instead of spinning on a delay that overflowed.
TEST_F(QtRunLoopTest, AFireDateAsFarAsCanBeLeavesTheLoopAsleep)
{
    Clock::setManual(-62'135'596'800'000); // 0001-01-01T00:00Z
    EXPECT_TRUE(Application::shared().scheduleLocalNotification(reminder(std::numeric_limits<std::int64_t>::max(), "دور")));
    QtRunLoop loop;
    loop.service();
    // Asleep once the store's own change has been seen: a loop that spins never is.
    int settled = -1;
    const auto asleep = [&] {
        settled = loop.wakeUps();
        test::waitUntil([] { return false; }, 400);
        return loop.wakeUps() == settled;
    };
    EXPECT_TRUE(test::waitUntil(asleep, 60000)) << "woke with nothing due";
    EXPECT_LE(settled, 2);
    EXPECT_TRUE(m_notifier.shown.empty());
    Clock::reset();
}

}
