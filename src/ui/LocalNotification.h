#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tamril::ui {

struct LocalNotification {
    std::int64_t fireDate { 0 }; // milliseconds since the epoch
    std::string timeZone;
    std::string alertBody;
    std::string alertAction;
    std::string soundName;
    std::map<std::string, std::string> userInfo;
    friend bool operator==(const LocalNotification&, const LocalNotification&) = default;
};

// Shows a notification on the desktop and plays its sound (the Qt backend's; none in tests).
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    virtual void show(const LocalNotification& notification) = 0;
};

}
