#include "ui/NotificationService.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tamril::ui {

namespace {

constexpr std::string_view kHeader = "tamril-notifications 1";

std::filesystem::path siblingPath(const std::filesystem::path& store, const char* suffix)
{
    std::filesystem::path path = store;
    path += suffix;
    return path;
}

// An advisory lock on a file beside the store, so that the window and the background agent take
// turns at every read-modify-write. Without a lock file (a read-only folder) it still proceeds.
class StoreLock {
public:
    StoreLock(const std::filesystem::path& store, bool exclusive)
    {
        if (exclusive) {
            std::error_code error;
            std::filesystem::create_directories(store.parent_path(), error);
        }
        m_fd = ::open(siblingPath(store, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0)
            return;
        while (::flock(m_fd, exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
        }
    }
    ~StoreLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing releases the lock
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int m_fd { -1 };
};

void sortByFireDate(std::vector<LocalNotification>& notifications)
{
    std::stable_sort(notifications.begin(), notifications.end(),
        [](const LocalNotification& a, const LocalNotification& b) { return a.fireDate < b.fireDate; });
}

std::vector<LocalNotification> readStore(const std::filesystem::path& store)
{
    std::vector<LocalNotification> notifications;
    std::ifstream in(store, std::ios::binary);
    if (!in)
        return notifications;
    std::string line;
    if (!std::getline(in, line) || line != kHeader)
        return notifications; // not a store of this version: nothing in it can be trusted
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        if (auto notification = LocalNotification::fromStoreLine(line))
            notifications.push_back(std::move(*notification));
    }
    sortByFireDate(notifications);
    return notifications;
}

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The whole store at once: a reader sees the old file or the new one, never half of either.
bool writeStore(const std::filesystem::path& store, std::vector<LocalNotification> notifications)
{
    sortByFireDate(notifications);
    std::string text(kHeader);
    text += '\n';
    for (const LocalNotification& notification : notifications) {
        text += notification.toStoreLine();
        text += '\n';
    }
    const std::filesystem::path temporary = siblingPath(store, ".tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // No fsync: the schedule is rebuilt at every launch, and thirty syncs a run would be felt.
    const bool written = writeAll(fd, text);
    ::close(fd);
    std::error_code error;
    if (written)
        std::filesystem::rename(temporary, store, error);
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}

NotificationService::NotificationService(std::filesystem::path storeFile)
    : m_storeFile(std::move(storeFile))
{
}

bool NotificationService::schedule(const LocalNotification& notification)
{
    StoreLock lock(m_storeFile, true);
    auto notifications = readStore(m_storeFile);
    notifications.push_back(notification);
    return writeStore(m_storeFile, std::move(notifications));
}

bool NotificationService::cancelAll()
{
    StoreLock lock(m_storeFile, true);
    return writeStore(m_storeFile, {});
}

bool NotificationService::replaceAll(std::vector<LocalNotification> notifications)
{
    StoreLock lock(m_storeFile, true);
    return writeStore(m_storeFile, std::move(notifications));
}

std::vector<LocalNotification> NotificationService::scheduled() const
{
    StoreLock lock(m_storeFile, false);
    return readStore(m_storeFile);
}

std::optional<std::int64_t> NotificationService::nextFireDate() const
{
    auto notifications = scheduled();
    if (notifications.empty())
        return std::nullopt;
    return notifications.front().fireDate;
}

std::vector<LocalNotification> NotificationService::takeDue(std::int64_t now)
{
    StoreLock lock(m_storeFile, true);
    auto notifications = readStore(m_storeFile);
    std::vector<LocalNotification> due;
    std::vector<LocalNotification> later;
    for (auto& notification : notifications)
        (notification.fireDate <= now ? due : later).push_back(std::move(notification));
    // Only what was really taken out is handed on: a store that can't be rewritten keeps them.
    if (due.empty() || !writeStore(m_storeFile, std::move(later)))
        return {};
    return due;
}

}
