/*
 * Breaks a moment down by a zone's clock and pads hour and minute, so 7:05 becomes 07:05 before
 * its digits are converted.
 */
#include "app/StatusBar.h"

#include "calendar/IranTime.h"
#include "calendar/Utility.h"

#include <cstdio>

namespace tamril {

std::string StatusBar::text(Instant moment) { return text(moment, ZoneClock()); }

std::string StatusBar::text(Instant moment, const ZoneClock& clock)
{
    auto civil = clock.civil(moment);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", civil.hour, civil.minute);
    return Utility::ConvertToPersian(buffer);
}

}
