/*
 * Makes the tray's texts in two stages. content(now) reads the first city through DayTable and
 * hands it to the overload for one city's day, then adds the warning, if one is set, on a new
 * line. The warning is the only state kept here; it is shared by the whole process and guarded by
 * a mutex.
 */
#include "app/TrayStatus.h"

#include "app/DayTable.h"
#include "app/NextTime.h"
#include "app/StatusBar.h"
#include "app/TodayReport.h"
#include "calendar/DateTimePersian.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"

#include <mutex>

namespace tamril {

namespace {

std::mutex warningMutex;

std::string& currentWarning()
{
    static std::string warning;
    return warning;
}

std::string number(long long value)
{
    return Utility::ConvertToPersian(std::to_string(value));
}

}

std::string TrayStatus::timeLeft(Instant now, Instant at)
{
    using namespace std::chrono;
    // Rounded up: 134 minutes and 10 seconds count as 135, so 2 hours and 15 minutes. A moment
    // already past gives 0, not a negative number.
    long long minutes = at > now ? ceil<std::chrono::minutes>(at - now).count() : 0;
    long long hours = minutes / 60;
    minutes %= 60;
    if (hours == 0)
        return number(minutes) + " دقیقه دیگر";
    if (minutes == 0)
        return number(hours) + " ساعت دیگر";
    return number(hours) + " ساعت و " + number(minutes) + " دقیقه دیگر";
}

ui::TrayContent TrayStatus::content(const CityDay& cityDay, const DateTimePersian& day, Instant now)
{
    ui::TrayContent content;
    content.heading = cityDay.name;
    auto next = NextTime::find(cityDay, day, now, NextTime::callsToPrayer);
    const ZoneClock& clock = cityDay.clock;
    // Slot 0 means that no next call was found; the tooltip then holds the city's name alone.
    if (next.slot == 0)
        content.toolTip = content.heading;
    else
        content.toolTip = std::string(TodayReport::heading(next.slot)) + " " + StatusBar::text(next.instant, clock) + " — "
            + timeLeft(now, next.instant);
    for (int k = 1; k <= 6; ++k) {
        // A time that has no instant still gets its entry, with a dash, so the list keeps six rows
        // in heading order.
        auto at = NextTime::instantOf(cityDay, day, k);
        content.times.push_back(std::string(TodayReport::heading(k)) + " " + (at ? StatusBar::text(*at, clock) : "–"));
    }
    return content;
}

void TrayStatus::setWarning(std::string warning)
{
    std::lock_guard lock(warningMutex);
    currentWarning() = std::move(warning);
}

ui::TrayContent TrayStatus::content(Instant now)
{
    auto first = DayTable(MyDB::initialize(), now).readFirst();
    ui::TrayContent content = first ? TrayStatus::content(*first, DateTimePersian::on(first->clock, now), now)
                                    : ui::TrayContent { "هیچ شهری انتخاب نشده است", "", {} };
    // Locked only after the database has been read, so setWarning() on another thread does not
    // wait for that.
    std::lock_guard lock(warningMutex);
    if (!currentWarning().empty())
        content.toolTip += "\n" + currentWarning();
    return content;
}

}
