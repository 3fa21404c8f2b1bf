#include "ui/Clock.h"

#include <chrono>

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

}
