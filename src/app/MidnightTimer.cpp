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
    // Looked at again within the hour, so that the midnight of a city chosen meanwhile is met.
    const Instant lookAgain = now + std::chrono::hours(1);
    const bool atMidnight = midnight <= lookAgain;
    const auto due = std::min(midnight, lookAgain).time_since_epoch().count();
    m_timer = ui::RunLoop::main().at(due, [this, atMidnight, midnight] {
        m_timer = 0;
        // A machine that slept through the hour and the midnight meets the midnight now.
        if (atMidnight || Clock::now() >= midnight)
            m_atMidnight();
        else
            arm();
    });
}

void MidnightTimer::cancel()
{
    if (m_timer)
        ui::RunLoop::main().cancelTimer(m_timer);
    m_timer = 0;
}

}
