#pragma once

#include "calendar/Clock.h"
#include "app/CityDay.h"
#include "ui/platform/TrayContent.h"

#include <string>
#include <utility>

namespace tamril {

class DateTimePersian;

// The tray item's texts for the first city of the list: its next call to prayer and the time
// left («اذان ظهر ١٢:٠٢ — ٢ ساعت و ١٥ دقیقه دیگر»), and today's six times for the menu.
class TrayStatus {
public:
    static ui::TrayContent content(Instant now);
    static ui::TrayContent content() { return content(Clock::now()); }
    // A line under the tooltip's first, for what the user must know about the agent itself;
    // empty for none.
    static void setWarning(std::string warning);

    // For one city's day `day`.
    static ui::TrayContent content(const CityDay& cityDay, const DateTimePersian& day, Instant now);
    // "٢ ساعت و ١٥ دقیقه دیگر": whole minutes, a started one counted, so that it reads 0 only at the call.
    static std::string timeLeft(Instant now, Instant at);
};

}
