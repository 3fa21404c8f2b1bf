#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tamril::ui {

struct LocalNotification {
    std::int64_t fireDate { 0 }; // milliseconds since the epoch
    std::string timeZone;
    std::string alertBody;
    std::string alertAction;
    std::string soundName;
    std::map<std::string, std::string> userInfo;
    friend bool operator==(const LocalNotification&, const LocalNotification&) = default;

    // An alarm (user info `interruption` = "alarm", a call to prayer) sounds as an alarm; the rest
    // are events.
    bool isAlarm() const;
    // An alarm stays until seen unless its user info `expiry` is "default": the server's own time.
    bool staysUntilSeen() const;

    // Its line in the notification store: the fire date, the time zone, the body, the action,
    // the sound, then the user info as key and value pairs; fields separated by tabs, with tab,
    // line feed, carriage return and backslash escaped. A malformed line reads as nothing.
    std::string toStoreLine() const;
    static std::optional<LocalNotification> fromStoreLine(std::string_view line);
};

// Shows a notification on the desktop and plays its sound (the Qt backend's; none in tests).
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // Whether the desktop took it: false without a session bus or a notification server, so
    // that it can be shown later.
    virtual bool show(const LocalNotification& notification) = 0;
};

}
