#pragma once

#include <chrono>
#include <functional>

namespace tamril {

using Instant = std::chrono::sys_time<std::chrono::milliseconds>;

// The one source of "now" for the whole program. Tests and the --now option replace it.
class Clock {
public:
    static Instant now();
    static void set(std::function<Instant()> source);
    // Time runs on from `start` at the real rate (the --now option).
    static void startAt(Instant start);
    // What startAt() makes of its start instead (test builds let the test step that clock).
    using Starter = std::function<std::function<Instant()>(Instant start)>;
    static void setStarter(Starter starter);
    // Time stands still at `instant` until set again (tests).
    static void fix(Instant instant);
    static void reset();
};

}
