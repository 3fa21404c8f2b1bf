/*
 * Answers the time from a replaceable function, or from the system clock when that function is
 * empty. The source and the starter share one mutex; each is copied out under the lock and called
 * after it is released.
 */
#include "calendar/Clock.h"

#include <mutex>

namespace tamril {

namespace {

std::mutex& clockMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<Instant()>& source()
{
    static std::function<Instant()> function;
    return function;
}

Instant systemNow()
{
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

Clock::Starter& starter()
{
    static Clock::Starter function;
    return function;
}

}

Instant Clock::now()
{
    // Calling the copy outside the lock lets a source use Clock itself without a deadlock, since
    // the mutex is not recursive.
    std::function<Instant()> function;
    {
        std::lock_guard lock(clockMutex());
        function = source();
    }
    return function ? function() : systemNow();
}

void Clock::set(std::function<Instant()> function)
{
    std::lock_guard lock(clockMutex());
    source() = std::move(function);
}

void Clock::startAt(Instant start)
{
    Starter made;
    {
        // The lock ends with this block because set() below takes the same mutex.
        std::lock_guard lock(clockMutex());
        made = starter();
    }
    if (made) {
        set(made(start));
        return;
    }
    // The offset from the real start is added at each call: started at 12:00, the clock says 12:05
    // five real minutes later.
    auto realStart = systemNow();
    set([start, realStart] { return start + (systemNow() - realStart); });
}

void Clock::setStarter(Starter function)
{
    std::lock_guard lock(clockMutex());
    starter() = std::move(function);
}

void Clock::fix(Instant instant)
{
    set([instant] { return instant; });
}

void Clock::reset()
{
    set({});
}

}
