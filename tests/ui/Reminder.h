/*
 * Supplies tests with one ready-made notification whose fire date, and if wanted body, they
 * choose.
 */
#pragma once

#include "ui/platform/LocalNotification.h"

#include <cstdint>
#include <string>

namespace tamril::ui::testing {

// A reminder as the program schedules one, with every field filled.
inline LocalNotification reminder(std::int64_t fireDate, std::string body = "اذان صبح به افق تهران")
{
    LocalNotification notification;
    notification.fireDate = fireDate;
    notification.timeZone = "Asia/Tehran";
    // The parameter is this function's own string, so it can be moved from.
    notification.alertBody = std::move(body);
    notification.alertAction = "Ok";
    notification.soundName = "0.wav";
    notification.userInfo = { { "someKey", "someValue" } };
    return notification;
}

}
