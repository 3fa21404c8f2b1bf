#include "ui/LocalNotification.h"

#include <charconv>
#include <vector>

namespace tamril::ui {

namespace {

void appendEscaped(std::string& out, std::string_view field)
{
    for (char c : field) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

std::optional<std::vector<std::string>> splitFields(std::string_view line)
{
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
            continue;
        }
        if (c != '\\') {
            fields.back() += c;
            continue;
        }
        if (++i == line.size())
            return std::nullopt;
        switch (line[i]) {
        case '\\': fields.back() += '\\'; break;
        case 't': fields.back() += '\t'; break;
        case 'n': fields.back() += '\n'; break;
        case 'r': fields.back() += '\r'; break;
        default: return std::nullopt;
        }
    }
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
    if (!fields || fields->size() < 5 || (fields->size() - 5) % 2 != 0)
        return std::nullopt;
    const std::string& date = (*fields)[0];
    LocalNotification notification;
    auto [end, error] = std::from_chars(date.data(), date.data() + date.size(), notification.fireDate);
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

}
