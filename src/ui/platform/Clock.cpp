/*
 * Answers the time from the manual value if one is set, else from the installed source, else from
 * the system clock. Setting a source or resetting ends manual mode, and advancing does nothing
 * outside it.
 */
#include "ui/platform/Clock.h"

#include <chrono>
#include <climits>
#include <limits>

namespace tamril::ui {

namespace {
std::function<std::int64_t()> s_source;
bool s_manual = false;
std::int64_t s_manualNow = 0;
}

std::int64_t Clock::now()
{
    if (s_manual)
        return s_manualNow;
    if (s_source)
        return s_source();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::setSource(std::function<std::int64_t()> source)
{
    s_source = std::move(source);
    s_manual = false;
}

void Clock::setManual(std::int64_t start)
{
    s_manual = true;
    s_manualNow = start;
}

void Clock::advance(std::int64_t milliseconds)
{
    if (s_manual)
        s_manualNow += milliseconds;
}

bool Clock::isManual() { return s_manual; }

void Clock::reset()
{
    s_source = {};
    s_manual = false;
}

int Clock::timerDelay(std::int64_t instant, std::int64_t now)
{
    if (instant <= now)
        return 0;
    std::int64_t delay = 0;
    // With `instant` later than `now`, the difference can only overflow upwards, so both cases end
    // at INT_MAX; 5000 against 2000 gives 3000.
    if (__builtin_sub_overflow(instant, now, &delay) || delay > INT_MAX)
        return INT_MAX;
    return static_cast<int>(delay);
}

std::int64_t Clock::saturatingAdd(std::int64_t now, std::int64_t delay)
{
    std::int64_t sum = 0;
    // A sum overflows only when both have the same sign, so the sign of `delay` tells which end
    // was passed.
    if (__builtin_add_overflow(now, delay, &sum))
        return delay > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

}
