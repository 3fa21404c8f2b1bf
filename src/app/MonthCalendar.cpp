#include "app/MonthCalendar.h"

#include "calendar/Clock.h"
#include "calendar/PersianCalendar.h"
#include "calendar/Utility.h"
#include "calendar/ZoneClock.h"

#include <cstdio>
#include <cstdlib>

namespace tamril {

namespace {

struct Call {
    int slot;         // index into the day's six times
    const char* key;  // in the UID
    const char* word; // as the reminders say it
};
constexpr Call calls[] = { { 0, "dawn", "صبح" }, { 2, "noon", "ظهر" }, { 4, "evening", "مغرب" } };

constexpr long long minuteMs = 60'000;
constexpr long long dayMs = 1440 * minuteMs;

// Minutes the city's clock is ahead of UTC at the instant.
int offsetMinutes(const ZoneClock& clock, long long instantMs)
{
    auto civil = clock.civil(Instant(std::chrono::milliseconds(instantMs)));
    long long local = PersianCalendar::daysFromCivil(civil.date) * dayMs
        + ((civil.hour * 60LL + civil.minute) * 60 + civil.second) * 1000;
    return static_cast<int>((local - instantMs + (local >= instantMs ? 30'000 : -30'000)) / minuteMs);
}

std::string offsetText(int minutes)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%c%02d%02d", minutes < 0 ? '-' : '+', std::abs(minutes) / 60,
        std::abs(minutes) % 60);
    return buffer;
}

std::string localText(long long localMs)
{
    long long days = localMs >= 0 ? localMs / dayMs : (localMs - dayMs + 1) / dayMs;
    long long minutes = (localMs - days * dayMs) / minuteMs;
    auto date = PersianCalendar::civilFromDays(days);
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02dT%02d%02d00", date.year, date.month, date.day,
        static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
    return buffer;
}

std::string observance(const char* kind, long long startUtcMs, int from, int to)
{
    return "BEGIN:" + std::string(kind) + "\r\nDTSTART:" + localText(startUtcMs + from * minuteMs)
        + "\r\nTZOFFSETFROM:" + offsetText(from) + "\r\nTZOFFSETTO:" + offsetText(to) + "\r\nTZNAME:"
        + offsetText(to) + "\r\nEND:" + kind + "\r\n";
}

// The zone as it was over the month: the offset it started with and every change within it,
// found hour by hour and then to the minute, from ICU's zone data.
std::string timeZone(const MonthTable& table, const ZoneClock& clock)
{
    long long first = PersianCalendar::daysFromPersian({ table.year, table.month, 1 }) - 1;
    long long start = first * dayMs;
    long long end = (first + static_cast<long long>(table.days.size()) + 2) * dayMs;
    int initial = offsetMinutes(clock, start);
    std::string out = "BEGIN:VTIMEZONE\r\nTZID:" + clock.id() + "\r\n"
        + observance("STANDARD", start, initial, initial);
    int current = initial;
    for (long long at = start; at < end; at += 60 * minuteMs) {
        int next = offsetMinutes(clock, at + 60 * minuteMs);
        if (next == current)
            continue;
        long long low = at, high = at + 60 * minuteMs;
        while (high - low > minuteMs) {
            long long middle = low + (high - low) / 2 / minuteMs * minuteMs;
            (offsetMinutes(clock, middle) == current ? low : high) = middle;
        }
        out += observance(next > initial ? "DAYLIGHT" : "STANDARD", high, current, next);
        current = next;
    }
    return out + "END:VTIMEZONE\r\n";
}

std::string utcStamp()
{
    auto ms = Clock::now().time_since_epoch().count();
    long long days = ms >= 0 ? ms / dayMs : (ms - dayMs + 1) / dayMs;
    long long seconds = (ms - days * dayMs) / 1000;
    auto date = PersianCalendar::civilFromDays(days);
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02dT%02d%02d%02dZ", date.year, date.month, date.day,
        static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return buffer;
}

}

std::string MonthCalendar::escape(const std::string& text)
{
    std::string out;
    // A calendar is UTF-8 text without control characters but the tab (RFC 5545, 3.1 and 3.3.11);
    // a name from an older file may hold anything.
    for (char c : Utility::validUtf8(text)) {
        if (c == '\\' || c == ';' || c == ',')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == '\x7F') {
            out += "\uFFFD";
            continue;
        }
        out += c;
    }
    return out;
}

std::string MonthCalendar::fold(const std::string& line)
{
    std::string out;
    size_t lineLength = 0;
    for (size_t i = 0; i < line.size();) {
        size_t length = 1;
        auto byte = static_cast<unsigned char>(line[i]);
        if (byte >= 0xF0)
            length = 4;
        else if (byte >= 0xE0)
            length = 3;
        else if (byte >= 0xC0)
            length = 2;
        if (lineLength + length > 75) {
            out += "\r\n ";
            lineLength = 1;
        }
        out.append(line, i, length);
        lineLength += length;
        i += length;
    }
    return out + "\r\n";
}

std::string MonthCalendar::ics(const MonthTable& table)
{
    // The city's own clock: Iran's, or its zone's abroad.
    const ZoneClock clock = ZoneClock::named(table.zone).value_or(ZoneClock());
    std::string zone = clock.id();
    std::string out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//tamril//tamril month//FA\r\nCALSCALE:GREGORIAN\r\n"
                      "METHOD:PUBLISH\r\n";
    out += fold("X-WR-CALNAME:" + escape("اوقات شرعی " + table.city + " — " + table.title()));
    out += "X-WR-TIMEZONE:" + zone + "\r\n";
    out += timeZone(table, clock);
    std::string stamp = utcStamp();
    for (const auto& day : table.days) {
        char date[16];
        std::snprintf(date, sizeof date, "%04d%02d%02d", day.gregorian.year, day.gregorian.month, day.gregorian.day);
        for (const auto& call : calls) {
            // The event's instant is the time's own; its text is what the zone's clock, as the
            // VTIMEZONE describes it, shows then: where the summer-time setting and the zone
            // data disagree, the instant stays right and only the clock reading differs.
            const auto& instant = day.instants[static_cast<size_t>(call.slot)];
            if (!instant)
                continue;
            auto local = clock.civil(*instant);
            char start[24];
            std::snprintf(start, sizeof start, "%04d%02d%02dT%02d%02d%02d", local.date.year, local.date.month,
                local.date.day, local.hour, local.minute, local.second);
            out += "BEGIN:VEVENT\r\n";
            out += "UID:" + std::string(date) + "-" + call.key + "-" + std::to_string(table.stateID) + "@tamril\r\n";
            out += "DTSTAMP:" + stamp + "\r\n";
            out += "DTSTART;TZID=" + zone + ":" + start + "\r\n";
            out += fold("SUMMARY:" + escape("اذان " + std::string(call.word) + " به افق " + table.city));
            out += fold("LOCATION:" + escape(table.city));
            out += "TRANSP:TRANSPARENT\r\nEND:VEVENT\r\n";
        }
    }
    return out + "END:VCALENDAR\r\n";
}

}
