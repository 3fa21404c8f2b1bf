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
};

}
