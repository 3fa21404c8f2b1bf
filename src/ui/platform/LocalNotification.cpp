/*
 * Turns a notification into one line of text and back, and reads its alarm settings from the user
 * info. Writing escapes each text field, so a raw tab is always a separator and a line feed never
 * splits a record. Reading splits and unescapes in one pass, then checks the field count and the
 * date before filling anything in.
 */
#include "ui/platform/LocalNotification.h"

#include <charconv>
#include <vector>

namespace tamril::ui {

namespace {

// Runs of characters that need no escape are copied whole, not a character at a time.
void appendEscaped(std::string& out, std::string_view field)
{
    size_t from = 0;
    for (size_t i = 0; i < field.size(); ++i) {
        const char* escape = nullptr;
        switch (field[i]) {
        case '\\': escape = "\\\\"; break;
        case '\t': escape = "\\t"; break;
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        default: continue;
        }
        // For a, tab, b this copies "a", adds the escape and moves `from` to "b", which the append
        // after the loop picks up.
        out.append(field.substr(from, i - from));
        out += escape;
        from = i + 1;
    }
    out.append(field.substr(from));
}

std::optional<std::vector<std::string>> splitFields(std::string_view line)
{
    std::vector<std::string> fields(1);
    size_t from = 0; // where the run of plain characters not yet copied starts
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c != '\t' && c != '\\')
            continue;
        fields.back().append(line.substr(from, i - from));
        from = i + 1;
        if (c == '\t') {
            fields.emplace_back();
            continue;
        }
        // Steps onto the escaped character, so the second of two backslashes does not start
        // another escape. A backslash at the end of the line makes the whole line malformed.
        if (++i == line.size())
            return std::nullopt;
        switch (line[i]) {
        case '\\': fields.back() += '\\'; break;
        case 't': fields.back() += '\t'; break;
        case 'n': fields.back() += '\n'; break;
        case 'r': fields.back() += '\r'; break;
        default: return std::nullopt;
        }
        from = i + 1;
    }
    fields.back().append(line.substr(from));
    return fields;
}

}

std::string LocalNotification::toStoreLine() const
{
    std::string line = std::to_string(fireDate);
    for (std::string_view field : { std::string_view(timeZone), std::string_view(alertBody),
             std::string_view(alertAction), std::string_view(soundName) }) {
        line += '\t';
        appendEscaped(line, field);
    }
    // The map gives its keys in order, so equal notifications give equal lines; the notification
    // service relies on this to find delivered ones in the store.
    for (const auto& [key, value] : userInfo) {
        line += '\t';
        appendEscaped(line, key);
        line += '\t';
        appendEscaped(line, value);
    }
    return line;
}

std::optional<LocalNotification> LocalNotification::fromStoreLine(std::string_view line)
{
    auto fields = splitFields(line);
    // Five fixed fields, then whole pairs: 5 or 7 fields pass, 6 leaves a key without its value.
    if (!fields || fields->size() < 5 || (fields->size() - 5) % 2 != 0)
        return std::nullopt;
    const std::string& date = (*fields)[0];
    LocalNotification notification;
    auto [end, error] = std::from_chars(date.data(), date.data() + date.size(), notification.fireDate);
    // from_chars stops at the first character that is no digit, so "12x" is refused by the check
    // on `end`.
    if (error != std::errc() || end != date.data() + date.size() || date.empty())
        return std::nullopt;
    notification.timeZone = std::move((*fields)[1]);
    notification.alertBody = std::move((*fields)[2]);
    notification.alertAction = std::move((*fields)[3]);
    notification.soundName = std::move((*fields)[4]);
    for (size_t i = 5; i + 1 < fields->size(); i += 2)
        notification.userInfo[(*fields)[i]] = (*fields)[i + 1];
    return notification;
}

bool LocalNotification::isAlarm() const
{
    const auto interruption = userInfo.find("interruption");
    return interruption != userInfo.end() && interruption->second == "alarm";
}

bool LocalNotification::staysUntilSeen() const
{
    const auto expiry = userInfo.find("expiry");
    return isAlarm() && (expiry == userInfo.end() || expiry->second != "default");
}

}
