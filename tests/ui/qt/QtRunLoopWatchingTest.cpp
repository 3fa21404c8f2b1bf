// A window's loop watches the store only from startWatching() on, after its first frame, and then
// reads again whatever another process wrote before.
#include "BackgroundFixture.h"
#include "ui/platform/Clock.h"
#include "ui/platform/NotificationService.h"
#include "ui/qt/QtRunLoop.h"
#include "ui/qt/QtTestSupport.h"

#include <gtest/gtest.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

class QtRunLoopWatchingTest : public test::BackgroundFixture {
protected:
    void scheduleElsewhere(const std::string& body)
    {
        NotificationService other(m_folder / "notifications");
        EXPECT_TRUE(other.schedule(reminder(Clock::now() + 50, body)));
    }
};

TEST_F(QtRunLoopWatchingTest, LaterWatchesFromStartWatchingOnAndCatchesUp)
{
    QtRunLoop loop({}, QtRunLoop::Watching::Later);
    loop.service();
    scheduleElsewhere("سحر");
    // Until a while after it falls due, nothing of it is seen.
    const std::int64_t overdue = Clock::now() + 300;
    test::waitUntil([&] { return Clock::now() >= overdue; });
    EXPECT_TRUE(m_notifier.shown.empty()) << "watched before startWatching()";

    loop.startWatching();
    ASSERT_TRUE(test::waitUntil([&] { return !m_notifier.shown.empty(); })) << "the earlier change was not read";
    EXPECT_EQ(m_notifier.shown[0].first.alertBody, "سحر");

    scheduleElsewhere("افطار");
    ASSERT_TRUE(test::waitUntil([&] { return m_notifier.shown.size() >= 2; })) << "not watched after startWatching()";
    EXPECT_EQ(m_notifier.shown[1].first.alertBody, "افطار");
}

}
