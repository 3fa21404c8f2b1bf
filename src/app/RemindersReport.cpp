/*
 * Has the schedule rebuilt, then reads back what the application holds and formats one
 * tab-separated line for each entry. The text comes from the schedule itself, so update() must
 * succeed first.
 */
#include "app/RemindersReport.h"

#include "app/MyNotification.h"
#include "app/TodayReport.h"
#include "calendar/DateTimePersian.h"
#include "calendar/Utility.h"
#include "calendar/ZoneClock.h"
#include "ui/platform/Application.h"

#include <cstdio>

namespace tamril {

std::string RemindersReport::escaped(std::string_view field)
{
    std::string out;
    for (char c : field) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        // Doubled so the escapes can be undone: a backslash followed by the letter t stays
        // distinct from a real tab.
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

Result<std::string> RemindersReport::text(bool latinDigits)
{
    if (auto result = MyNotification::initialize().update(); !result)
        return result.error();
    auto scheduled = ui::Application::shared().scheduledLocalNotifications();
    if (scheduled.empty())
        return std::string(nothingScheduled) + "\n";

    auto shown = [latinDigits](const std::string& text) {
        return latinDigits ? TodayReport::toLatinDigits(text) : Utility::ConvertToPersian(text);
    };
    std::string out;
    for (const auto& notification : scheduled) {
        // fireDate counts milliseconds.
        Instant instant { std::chrono::milliseconds(notification.fireDate) };
        // On the reminder city's clock, which its notification names.
        const ZoneClock zone = ZoneClock::named(notification.timeZone).value_or(ZoneClock());
        DateTimePersian day = DateTimePersian::on(zone, instant);
        CivilDateTime clock = zone.civil(instant);
        // "1403-01-05 04:30" takes 16 characters and the terminator, well within the buffer.
        char when[32];
        std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d", day.year(), day.month(), day.day(), clock.hour,
            clock.minute);
        // Digits are converted in the date and text only; the sound's name keeps its own, since it
        // names a file.
        out += shown(when) + "\t" + escaped(shown(notification.alertBody)) + "\t" + escaped(notification.soundName) + "\n";
    }
    return out;
}

}
