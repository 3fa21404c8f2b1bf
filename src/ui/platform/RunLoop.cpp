#include "ui/platform/RunLoop.h"

#include "base/Assert.h"

#include <algorithm>

namespace tamril::ui {

namespace {

float ease(float t, Curve curve)
{
    switch (curve) {
    case Curve::Linear: return t;
    case Curve::EaseOut: return 1 - (1 - t) * (1 - t);
    case Curve::EaseInOut: return t * t * (3 - 2 * t);
    }
    return t;
}

}

RunLoop& RunLoop::main()
{
    static RunLoop loop;
    return loop;
}

RunLoop::AnimationId RunLoop::animate(std::int64_t durationMs, std::function<void(float)> step,
    std::function<void()> done, Curve curve)
{
    AnimationId id = m_nextId++;
    m_animations.push_back({ id, Clock::now(), std::max<std::int64_t>(durationMs, 0), std::move(step), std::move(done), curve });
    wake();
    return id;
}

void RunLoop::finish(AnimationId id)
{
    TAMRIL_ASSERT(id < m_nextId); // only an id this loop gave out
    auto it = std::find_if(m_animations.begin(), m_animations.end(), [id](auto& a) { return a.id == id; });
    if (it == m_animations.end())
        return;
    // Taken out first: the callbacks may start or end other animations.
    Animation animation = std::move(*it);
    m_animations.erase(it);
    if (animation.step)
        animation.step(1);
    if (animation.done)
        animation.done();
}

void RunLoop::cancel(AnimationId id)
{
    TAMRIL_ASSERT(id < m_nextId);
    std::erase_if(m_animations, [id](auto& a) { return a.id == id; });
}

bool RunLoop::hasAnimations() const { return !m_animations.empty(); }

RunLoop::TimerId RunLoop::after(std::int64_t delayMs, std::function<void()> action)
{
    return at(Clock::saturatingAdd(Clock::now(), std::max<std::int64_t>(delayMs, 0)), std::move(action));
}

RunLoop::TimerId RunLoop::at(std::int64_t instantMs, std::function<void()> action)
{
    TAMRIL_ASSERT(action);
    TimerId id = m_nextId++;
    m_timers.push_back({ id, instantMs, std::move(action) });
    wake();
    return id;
}

void RunLoop::cancelTimer(TimerId id)
{
    TAMRIL_ASSERT(id < m_nextId);
    std::erase_if(m_timers, [id](auto& t) { return t.id == id; });
}

void RunLoop::tick()
{
    std::int64_t now = Clock::now();

    // What is due now, earliest first; a timer set by one of them waits for the next tick.
    std::vector<Timer> due;
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due < b.due; });
    for (auto& timer : due)
        if (timer.action)
            timer.action();

    std::vector<AnimationId> running;
    running.reserve(m_animations.size());
    for (auto& animation : m_animations)
        running.push_back(animation.id);
    for (AnimationId id : running) {
        auto it = std::find_if(m_animations.begin(), m_animations.end(), [id](auto& a) { return a.id == id; });
        if (it == m_animations.end())
            continue; // ended by an earlier one
        float t = it->duration <= 0 ? 1.f : std::clamp(static_cast<float>(now - it->start) / static_cast<float>(it->duration), 0.f, 1.f);
        if (t >= 1) {
            finish(id);
            continue;
        }
        auto step = it->step; // a copy: the step may add animations and move the vector
        if (step)
            step(ease(t, it->curve));
    }
}

std::optional<std::int64_t> RunLoop::nextDeadline() const
{
    if (!m_animations.empty())
        return Clock::now();
    std::optional<std::int64_t> next;
    for (auto& timer : m_timers)
        if (!next || timer.due < *next)
            next = timer.due;
    return next;
}

void RunLoop::setNeedsDisplay()
{
    m_needsDisplay = true;
    wake();
}

void RunLoop::wake()
{
    if (m_wakeUp)
        m_wakeUp();
}

void RunLoop::reset()
{
    m_animations.clear();
    m_timers.clear();
    m_needsDisplay = true;
    m_wakeUp = {};
}

}
