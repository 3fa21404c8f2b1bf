/*
 * Runs the shared run loop against a clock that stands still until a test moves it, so that
 * animation steps, timer order and deadlines can be compared exactly. The fixture resets the loop
 * and the clock before and after its tests, because both are shared by the whole process. Its
 * advance first moves the time and then ticks once. The remaining tests look at the clock alone:
 * its sources, and its arithmetic near the limits of 64 bits.
 */
#include "ui/platform/Clock.h"
#include "ui/platform/RunLoop.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace tamril::ui {
namespace {

struct ManualClock : ::testing::Test {
    void SetUp() override
    {
        RunLoop::main().reset();
        Clock::setManual(1000);
    }
    void TearDown() override
    {
        RunLoop::main().reset();
        Clock::reset();
    }
    // However large ms is, the loop gets a single tick, so a big jump stands for one late frame.
    void advance(std::int64_t ms)
    {
        Clock::advance(ms);
        RunLoop::main().tick();
    }
    RunLoop& loop = RunLoop::main();
};

TEST_F(ManualClock, AnAnimationStepsThroughAndEndsWithExactlyOneThenDone)
{
    std::vector<float> steps;
    int done = 0;
    loop.animate(100, [&](float t) { steps.push_back(t); }, [&] {
        // The step with 1 must already have run when done is called.
        EXPECT_EQ(steps.back(), 1);
        ++done;
    }, Curve::Linear);
    // A running animation wants a frame at once, so the deadline is the present time, 1000.
    EXPECT_EQ(loop.nextDeadline(), 1000);
    // Linear over 100 ms: 25 ms gives 0.25, and another 50 gives 0.75.
    advance(25);
    advance(50);
    EXPECT_EQ(steps, (std::vector<float> { 0.25f, 0.75f }));
    advance(500); // late: still one final step, not an overshoot
    EXPECT_EQ(steps, (std::vector<float> { 0.25f, 0.75f, 1.f }));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(loop.hasAnimations());
    EXPECT_EQ(loop.nextDeadline(), std::nullopt);
}

TEST_F(ManualClock, FinishJumpsToTheEndAndCancelDropsWithoutAStep)
{
    std::vector<std::string> log;
    auto a = loop.animate(300, [&](float t) { log.push_back("a " + std::to_string(t)); }, [&] { log.push_back("a done"); });
    auto b = loop.animate(300, [&](float t) { log.push_back("b " + std::to_string(t)); }, [&] { log.push_back("b done"); });
    loop.finish(a);
    loop.cancel(b);
    // 400 ms is past both durations, so a step still to come from a or b would show in the log.
    advance(400);
    EXPECT_EQ(log, (std::vector<std::string> { "a 1.000000", "a done" }));
}

TEST_F(ManualClock, AnAnimationStartedFromADoneRunsNextTick)
{
    int second = 0;
    // The second animation is added while the tick that ends the first is still running; it must
    // neither be lost nor upset that tick.
    loop.animate(10, [](float) {}, [&] { loop.animate(10, [&](float) { ++second; }); });
    advance(10);
    EXPECT_TRUE(loop.hasAnimations());
    advance(10);
    EXPECT_GE(second, 1);
    EXPECT_FALSE(loop.hasAnimations());
}

TEST_F(ManualClock, TimersFireInOrderOnceDueAndCanBeCancelled)
{
    std::vector<int> fired;
    loop.after(300, [&] { fired.push_back(3); });
    // at takes an instant and after a delay: this one is due at 1100, the one added before it at
    // 1300.
    loop.at(1100, [&] { fired.push_back(1); });
    auto dropped = loop.after(200, [&] { fired.push_back(2); });
    loop.cancelTimer(dropped);
    EXPECT_EQ(loop.nextDeadline(), 1100);
    advance(50);
    EXPECT_TRUE(fired.empty());
    // From 1050 to 2050, so both timers are due in the same tick. They run by due time, not in the
    // order they were added.
    advance(1000);
    EXPECT_EQ(fired, (std::vector<int> { 1, 3 }));
    EXPECT_EQ(loop.nextDeadline(), std::nullopt);
}

TEST_F(ManualClock, ARepaintRequestWakesTheHost)
{
    int wakes = 0;
    loop.setWakeUp([&] { ++wakes; });
    // Cleared first, so that the flag checked below can come only from the next call.
    loop.clearNeedsDisplay();
    loop.setNeedsDisplay();
    EXPECT_TRUE(loop.needsDisplay());
    EXPECT_EQ(wakes, 1);
    // A new timer wakes the host too.
    loop.after(10, [] {});
    EXPECT_EQ(wakes, 2);
}

TEST(ClockSource, ManualStandsStillUntilAdvanced)
{
    Clock::setManual(5000);
    EXPECT_EQ(Clock::now(), 5000);
    Clock::advance(16);
    EXPECT_EQ(Clock::now(), 5016);
    // Setting a source of one's own ends the manual mode.
    Clock::setSource([] { return std::int64_t { 42 }; });
    EXPECT_FALSE(Clock::isManual());
    EXPECT_EQ(Clock::now(), 42);
    // This test has no fixture to clean up after it, so it puts the real clock back itself.
    Clock::reset();
    EXPECT_GT(Clock::now(), 1700000000000);
}

// Any fire date, however far from now, gives a timer a sane delay: no overflow (year 1 against
// the largest instant), nothing negative, nothing beyond what a timer holds.
TEST(ClockTimerDelay, IsSaneForAnyInstantAndNow)
{
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t yearOne = -62'135'596'800'000; // 0001-01-01T00:00Z
    struct Case {
        const char* name;
        std::int64_t instant;
        std::int64_t now;
        int delay;
    };
    // The largest instant less year 1 does not fit in 64 bits, so the difference cannot simply be
    // taken and then cut to an int. Past instants and the present one give 0.
    const Case cases[] = {
        { "the largest fire date, now in year 1", largest, yearOne, INT_MAX },
        { "the largest fire date, now the smallest instant", largest, smallest, INT_MAX },
        { "the smallest fire date, now the largest", smallest, largest, 0 },
        { "a second ahead", 1'000'001'000, 1'000'000'000, 1000 },
        { "just within a timer", yearOne + INT_MAX, yearOne, INT_MAX },
        { "just beyond a timer", yearOne + INT_MAX + 1LL, yearOne, INT_MAX },
        { "now", 5, 5, 0 },
        { "past", 4, 5, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Clock::timerDelay(c.instant, c.now), c.delay);
    }
    EXPECT_EQ(Clock::saturatingAdd(largest - 1, 10), largest);
    EXPECT_EQ(Clock::saturatingAdd(smallest + 1, -10), smallest);
    EXPECT_EQ(Clock::saturatingAdd(yearOne, 1000), yearOne + 1000);
}

// A timer asked for far beyond the largest instant waits for ever, not for the past.
TEST_F(ManualClock, ATimerAfterAHugeDelayNeverFires)
{
    // Ten short of the largest instant, so the huge delay must stop at the limit. A sum that
    // wrapped round would be -12, long past, and the timer would fire in the next tick.
    Clock::setManual(std::numeric_limits<std::int64_t>::max() - 10);
    bool fired = false;
    RunLoop::main().after(std::numeric_limits<std::int64_t>::max(), [&] { fired = true; });
    RunLoop::main().tick();
    EXPECT_FALSE(fired);
    EXPECT_EQ(RunLoop::main().nextDeadline(), std::numeric_limits<std::int64_t>::max());
}

}
}
