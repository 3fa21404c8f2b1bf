#include "ui/Clock.h"
#include "ui/RunLoop.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(steps.back(), 1);
        ++done;
    }, Curve::Linear);
    EXPECT_EQ(loop.nextDeadline(), 1000);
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
    advance(400);
    EXPECT_EQ(log, (std::vector<std::string> { "a 1.000000", "a done" }));
}

TEST_F(ManualClock, AnAnimationStartedFromADoneRunsNextTick)
{
    int second = 0;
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
    loop.at(1100, [&] { fired.push_back(1); });
    auto dropped = loop.after(200, [&] { fired.push_back(2); });
    loop.cancelTimer(dropped);
    EXPECT_EQ(loop.nextDeadline(), 1100);
    advance(50);
    EXPECT_TRUE(fired.empty());
    advance(1000);
    EXPECT_EQ(fired, (std::vector<int> { 1, 3 }));
    EXPECT_EQ(loop.nextDeadline(), std::nullopt);
}

TEST_F(ManualClock, ARepaintRequestWakesTheHost)
{
    int wakes = 0;
    loop.setWakeUp([&] { ++wakes; });
    loop.clearNeedsDisplay();
    loop.setNeedsDisplay();
    EXPECT_TRUE(loop.needsDisplay());
    EXPECT_EQ(wakes, 1);
    loop.after(10, [] {});
    EXPECT_EQ(wakes, 2);
}

TEST(ClockSource, ManualStandsStillUntilAdvanced)
{
    Clock::setManual(5000);
    EXPECT_EQ(Clock::now(), 5000);
    Clock::advance(16);
    EXPECT_EQ(Clock::now(), 5016);
    Clock::setSource([] { return std::int64_t { 42 }; });
    EXPECT_FALSE(Clock::isManual());
    EXPECT_EQ(Clock::now(), 42);
    Clock::reset();
    EXPECT_GT(Clock::now(), 1700000000000);
}

}
}
