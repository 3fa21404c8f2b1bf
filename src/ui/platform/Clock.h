#pragma once

#include <cstdint>
#include <functional>

namespace tamril::ui {

// Milliseconds since the Unix epoch: the toolkit's clock, for animations, timers and the
// instants of notifications. The program points it at its own clock; tests make it manual and
// step it.
class Clock {
public:
    static std::int64_t now();
    static void setSource(std::function<std::int64_t()> source);
    static void setManual(std::int64_t start); // stands still until advance()
    static void advance(std::int64_t milliseconds);
    static bool isManual();
    static void reset(); // the system clock again

    // What a timer is armed with to wake at `instant` when it is `now`: 0 for the past, and never
    // more than a timer can hold, however far apart the two are (neither difference nor sum may
    // overflow).
    static int timerDelay(std::int64_t instant, std::int64_t now);
    // `now` moved by `delay`, held at the ends of the range.
    static std::int64_t saturatingAdd(std::int64_t now, std::int64_t delay);
};

}
