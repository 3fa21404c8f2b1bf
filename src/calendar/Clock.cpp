#include "calendar/Clock.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tamril {

namespace {

std::mutex& clockMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::mutex& stepMutex()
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

// Tests move a running program's clock on, as a machine's clock moves on while it sleeps: to
// the instant (milliseconds since the epoch) last written to this file, from the moment it is
// first read there.
std::optional<std::int64_t> steppedTo(const std::string& file)
{
    std::ifstream in(file);
    std::int64_t milliseconds = 0;
    if (!(in >> milliseconds))
        return std::nullopt;
    return milliseconds;
}

}

Instant Clock::now()
{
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
    auto realStart = systemNow();
    const char* stepFile = std::getenv("TAMRIL_TEST_CLOCK_FILE");
    if (!stepFile) {
        set([start, realStart] { return start + (systemNow() - realStart); });
        return;
    }
    struct Step {
        std::optional<std::int64_t> to;
        Instant from;
        Instant seen;
    };
    auto step = std::make_shared<Step>(Step { std::nullopt, start, realStart });
    const std::string file = stepFile;
    set([step, file] {
        std::lock_guard lock(stepMutex());
        const auto to = steppedTo(file);
        if (to && to != step->to) {
            step->to = to;
            step->from = Instant(std::chrono::milliseconds(*to));
            step->seen = systemNow();
        }
        return step->from + (systemNow() - step->seen);
    });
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
