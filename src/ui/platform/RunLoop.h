#pragma once

#include "ui/platform/Clock.h"
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tamril::ui {

// How an animation's progress runs (ease-in-out unless asked); each ends by calling its step with
// exactly 1.
enum class Curve { EaseInOut, Linear, EaseOut };

// The main thread's loop: animations, timers and the request to repaint. The host ticks it;
// tests step the manual clock through TestDriver, which ticks it too.
class RunLoop {
public:
    static RunLoop& main();

    using AnimationId = std::uint64_t;
    // step(t) with t from 0 to 1 on every tick while it runs; done() after the last step.
    AnimationId animate(std::int64_t durationMs, std::function<void(float)> step,
        std::function<void()> done = {}, Curve curve = Curve::EaseInOut);
    // Ends an animation at once in its final state (step(1), then done()).
    void finish(AnimationId id);
    void cancel(AnimationId id); // drops it without a final step
    bool hasAnimations() const;

    using TimerId = std::uint64_t;
    TimerId after(std::int64_t delayMs, std::function<void()> action);
    TimerId at(std::int64_t instantMs, std::function<void()> action);
    void cancelTimer(TimerId id);

    // Runs what is due at Clock::now(): timers, then one step of every animation.
    void tick();
    // When the next tick is needed: now while animations run, the next timer otherwise.
    std::optional<std::int64_t> nextDeadline() const;

    // Painting happens only when something changed.
    void setNeedsDisplay();
    bool needsDisplay() const { return m_needsDisplay; }
    void clearNeedsDisplay() { m_needsDisplay = false; }
    // The host is told whenever a repaint or an earlier tick is needed.
    void setWakeUp(std::function<void()> wakeUp) { m_wakeUp = std::move(wakeUp); }

    void reset(); // drops everything (tests)

private:
    struct Animation {
        AnimationId id;
        std::int64_t start;
        std::int64_t duration;
        std::function<void(float)> step;
        std::function<void()> done;
        Curve curve;
    };
    struct Timer {
        TimerId id;
        std::int64_t due;
        std::function<void()> action;
    };
    void wake();

    std::vector<Animation> m_animations;
    std::vector<Timer> m_timers;
    std::uint64_t m_nextId { 1 };
    bool m_needsDisplay { true };
    std::function<void()> m_wakeUp;
};

}
