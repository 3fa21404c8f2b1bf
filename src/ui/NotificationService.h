#pragma once

#include "ui/LocalNotification.h"
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tamril::ui {

// The scheduled notifications, kept in a small file of the user's data folder as the operating
// system would keep them: they survive a restart, and the window and the background agent see
// the same ones. Every change rewrites the file whole (temporary file, then rename) under a lock,
// and taking the due ones out happens under the same lock, so each is delivered once.
class NotificationService {
public:
    explicit NotificationService(std::filesystem::path storeFile);

    const std::filesystem::path& storeFile() const { return m_storeFile; }

    // False when the store could not be written.
    bool schedule(const LocalNotification& notification);
    bool cancelAll();
    // Cancels everything and schedules these, in one rewrite: a reader never sees the store half
    // rebuilt, and a whole reschedule costs one rename instead of one per notification.
    bool replaceAll(std::vector<LocalNotification> notifications);
    std::vector<LocalNotification> scheduled() const; // by fire date
    std::optional<std::int64_t> nextFireDate() const;
    // Removes and returns those whose instant is not after `now`.
    std::vector<LocalNotification> takeDue(std::int64_t now);

private:
    std::filesystem::path m_storeFile;
};

}
