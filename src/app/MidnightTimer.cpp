#include "app/MidnightTimer.h"

#include "calendar/Clock.h"
#include "calendar/IranTime.h"

namespace tamril {

void MidnightTimer::arm()
{
    cancel();
    const Instant midnight = IranTime::nextMidnight(Clock::now());
    m_timer = ui::RunLoop::main().at(midnight.time_since_epoch().count(), [this] {
        m_timer = 0;
        m_atMidnight();
    });
}

void MidnightTimer::cancel()
{
    if (m_timer)
        ui::RunLoop::main().cancelTimer(m_timer);
    m_timer = 0;
}

}
