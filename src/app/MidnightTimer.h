#pragma once

#include "ui/platform/RunLoop.h"

#include <functional>

namespace tamril {

// Calls back at the next midnight on Iran's clock, or on the clock of a chosen city abroad; the
// cities are read again every hour, so that a city chosen meanwhile has its midnight met. It is
// a timer of the main loop, which follows the wall clock: a machine that slept through midnight
// is called back as soon as it wakes.
class MidnightTimer {
public:
    explicit MidnightTimer(std::function<void()> atMidnight)
        : m_atMidnight(std::move(atMidnight))
    {
    }
    ~MidnightTimer() { cancel(); }
    MidnightTimer(const MidnightTimer&) = delete;
    MidnightTimer& operator=(const MidnightTimer&) = delete;

    // For the midnight after now, in place of any armed before.
    void arm();
    void cancel();

private:
    std::function<void()> m_atMidnight;
    ui::RunLoop::TimerId m_timer { 0 };
};

}
