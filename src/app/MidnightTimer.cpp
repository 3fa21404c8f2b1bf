#include "app/MidnightTimer.h"

#include "app/CityTimes.h"
#include "calendar/Clock.h"
#include "calendar/IranTime.h"
#include "store/MyDB.h"

#include <algorithm>

namespace tamril {

void MidnightTimer::arm()
{
    cancel();
    const Instant now = Clock::now();
    Instant midnight = IranTime::nextMidnight(now);
    // A city abroad begins its day at its own midnight.
    for (const ZoneClock& clock : CityTimes::selectedClocks(MyDB::initialize()))
        midnight = std::min(midnight, clock.nextMidnight(now));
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
