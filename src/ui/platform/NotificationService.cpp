#include "ui/platform/NotificationService.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <stdio.h> // renameat2
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamril::ui {

namespace {

constexpr std::string_view kHeader = "tamril-notifications 1";
// The latest instant delivered (shown or dropped as stale). Readers that don't know the line skip
// it as malformed.
constexpr std::string_view kDelivered = "delivered\t";

std::filesystem::path siblingPath(const std::filesystem::path& store, const char* suffix)
{
    std::filesystem::path path = store;
    path += suffix;
    return path;
}

// An exclusive advisory lock on a file beside the store, so that the window and the background
// agent take turns at every read-modify-write; readers need none, since the store is replaced by
// a rename. Another process's hold is waited for lockWaitMs at most. The delivery lock, beside
// it, keeps two deliverers from showing the same reminder while neither holds the store.
class StoreLock {
public:
    enum class Kind { Store, Delivery };

    explicit StoreLock(const std::filesystem::path& store, Kind kind = Kind::Store)
    {
        std::error_code ignored;
        std::filesystem::create_directories(store.parent_path(), ignored);
        const auto lockFile = siblingPath(store, kind == Kind::Store ? ".lock" : ".deliver.lock");
        m_fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0) {
            m_error = "cannot open the lock file " + lockFile.string() + ": " + std::strerror(errno);
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(NotificationService::lockWaitMs);
        auto pause = std::chrono::milliseconds(2);
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                m_error = "cannot lock " + lockFile.string() + ": " + std::strerror(errno);
                return;
            }
            // Another deliverer shows what is due: nothing to wait for.
            if (kind == Kind::Delivery && errno == EWOULDBLOCK) {
                m_busy = true;
                m_error = "another process is delivering the due reminders";
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                m_error = "the reminder store " + store.string() + " has been held by another process for more than "
                    + std::to_string(NotificationService::lockWaitMs / 1000) + " s; try again";
                return;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(50));
        }
    }
    ~StoreLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing releases the lock
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Empty once held.
    const std::string& error() const { return m_error; }
    // A delivery lock that another process holds.
    bool busy() const { return m_busy; }

private:
    int m_fd { -1 };
    std::string m_error;
    bool m_busy { false };
};

struct Contents {
    std::vector<LocalNotification> notifications;
    std::optional<std::int64_t> delivered;
    std::optional<std::string> text; // the file as it was read
};

void sortByFireDate(std::vector<LocalNotification>& notifications)
{
    std::stable_sort(notifications.begin(), notifications.end(),
        [](const LocalNotification& a, const LocalNotification& b) { return a.fireDate < b.fireDate; });
}

std::optional<std::int64_t> wholeNumber(std::string_view text)
{
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The whole file in one read or a few, rather than a line at a time through a stream; what was
// read before an error is kept, as a stream would.
std::optional<std::string> readWhole(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && status.st_size > 0)
        text.reserve(static_cast<size_t>(status.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return text;
}

Contents readStore(const std::filesystem::path& store)
{
    Contents contents;
    const auto text = readWhole(store);
    if (!text)
        return contents;
    std::string_view rest(*text);
    // A line as getline gives it: up to the next newline, the last one without it.
    const auto nextLine = [&rest](std::string_view& line) {
        if (rest.empty())
            return false;
        const size_t end = rest.find('\n');
        line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        return true;
    };
    std::string_view line;
    if (!nextLine(line) || line != kHeader)
        return contents; // not a store of this version: nothing in it can be trusted
    while (nextLine(line)) {
        if (line.empty())
            continue;
        if (line.starts_with(kDelivered)) {
            contents.delivered = wholeNumber(line.substr(kDelivered.size()));
            continue;
        }
        if (auto notification = LocalNotification::fromStoreLine(line))
            contents.notifications.push_back(std::move(*notification));
    }
    sortByFireDate(contents.notifications);
    contents.text = std::move(*text);
    return contents;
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

// Puts `temporary` in the place of `store` in one step. An existing store is swapped with it and
// the old one removed: ext4 flushes a file renamed over another to the disk at once (3 ms on
// every reschedule), not one swapped with it.
bool replace(const std::filesystem::path& temporary, const std::filesystem::path& store)
{
    struct stat status {};
    if (::lstat(store.c_str(), &status) == 0 && S_ISREG(status.st_mode)
        && ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, store.c_str(), RENAME_EXCHANGE) == 0) {
        ::unlink(temporary.c_str());
        return true;
    }
    return ::rename(temporary.c_str(), store.c_str()) == 0;
}

std::string storeText(Contents& contents)
{
    sortByFireDate(contents.notifications);
    std::string text(kHeader);
    text += '\n';
    if (contents.delivered) {
        text += kDelivered;
        text += std::to_string(*contents.delivered);
        text += '\n';
    }
    for (const LocalNotification& notification : contents.notifications) {
        text += notification.toStoreLine();
        text += '\n';
    }
    return text;
}

// The whole store at once: a reader sees the old file or the new one, never half of either.
Result<void> writeStoreText(const std::filesystem::path& store, const std::string& text)
{
    const std::filesystem::path temporary = siblingPath(store, ".tmp");
    auto failed = [&store](const std::string& why) {
        return Error { 0, "cannot write the reminder store " + store.string() + ": " + why };
    };
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return failed(std::strerror(errno));
    // No fsync: the schedule is rebuilt at every launch, and thirty syncs a run would be felt.
    const bool written = writeAll(fd, text);
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.c_str());
        return failed(std::strerror(error));
    }
    if (!replace(temporary, store)) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failed(std::strerror(error));
    }
    return {};
}

Result<void> writeStore(const std::filesystem::path& store, Contents contents)
{
    return writeStoreText(store, storeText(contents));
}

bool isRegularFile(const std::filesystem::path& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// How late a notification is at `now`, saturated: a fire date from a damaged store may be anything.
std::int64_t lateness(const LocalNotification& notification, std::int64_t now)
{
    std::int64_t late = 0;
    if (__builtin_sub_overflow(now, notification.fireDate, &late))
        return now > notification.fireDate ? INT64_MAX : INT64_MIN;
    return late;
}

bool isStale(const LocalNotification& notification, std::int64_t now)
{
    return lateness(notification, now) > NotificationService::staleAfterMs;
}

void logMissed(const LocalNotification& notification, std::int64_t now)
{
    std::fprintf(stderr, "tamril: a reminder %lld minutes late was dropped, not shown: %s\n",
        static_cast<long long>(lateness(notification, now) / 60'000), notification.alertBody.c_str());
}

std::function<void()>& whileRescheduling()
{
    static std::function<void()> hook;
    return hook;
}

}

void NotificationService::setWhileRescheduling(std::function<void()> hook) { whileRescheduling() = std::move(hook); }

NotificationService::NotificationService(std::filesystem::path storeFile)
    : m_storeFile(std::move(storeFile))
{
}

Result<void> NotificationService::schedule(const LocalNotification& notification)
{
    StoreLock lock(m_storeFile);
    if (!lock.error().empty())
        return Error { 0, lock.error() };
    Contents contents = readStore(m_storeFile);
    contents.notifications.push_back(notification);
    return writeStore(m_storeFile, std::move(contents));
}

Result<void> NotificationService::cancelAll()
{
    StoreLock lock(m_storeFile);
    if (!lock.error().empty())
        return Error { 0, lock.error() };
    Contents contents = readStore(m_storeFile);
    contents.notifications.clear();
    return writeStore(m_storeFile, std::move(contents));
}

Result<void> NotificationService::reschedule(const std::function<Schedule()>& build)
{
    StoreLock lock(m_storeFile);
    if (!lock.error().empty())
        return Error { 0, lock.error() };
    Contents contents = readStore(m_storeFile);
    Schedule schedule = build();
    if (whileRescheduling())
        whileRescheduling()();

    std::vector<LocalNotification> kept;
    for (auto& notification : contents.notifications) {
        if (notification.fireDate >= schedule.now)
            continue;
        if (isStale(notification, schedule.now))
            logMissed(notification, schedule.now);
        else
            kept.push_back(std::move(notification));
    }
    // Only an instant delivered just now can come back from a schedule made for now; a delivered
    // instant after now means the clock was set back, and then it says nothing.
    const auto delivered = contents.delivered;
    const bool deliveredNow = delivered && *delivered <= schedule.now;
    for (auto& notification : schedule.notifications)
        if (notification.fireDate >= schedule.now && !(deliveredNow && notification.fireDate <= *delivered))
            kept.push_back(std::move(notification));
    contents.notifications = std::move(kept);
    // A store that already holds this schedule, byte for byte, is left as it is: rescheduling
    // mostly finds what it made the last time, and the file swap was most of its cost.
    const std::string text = storeText(contents);
    if (contents.text == text && isRegularFile(m_storeFile))
        return {};
    return writeStoreText(m_storeFile, text);
}

std::vector<LocalNotification> NotificationService::scheduled() const
{
    return readStore(m_storeFile).notifications;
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
    std::vector<LocalNotification> due;
    deliver(now, false, [&due](const LocalNotification& notification) {
        due.push_back(notification);
        return true;
    });
    return due;
}

NotificationService::Delivery NotificationService::deliverDue(std::int64_t now,
    const std::function<bool(const LocalNotification&)>& show)
{
    return deliver(now, true, show);
}

NotificationService::Delivery NotificationService::deliver(std::int64_t now, bool dropStale,
    const std::function<bool(const LocalNotification&)>& show)
{
    Delivery delivery;
    StoreLock delivering(m_storeFile, StoreLock::Kind::Delivery);
    if (delivering.busy())
        return delivery; // its rewrite of the store says when to look again
    if (!delivering.error().empty()) {
        delivery.result = Error { 0, delivering.error() };
        return delivery;
    }
    std::vector<LocalNotification> due;
    {
        StoreLock lock(m_storeFile);
        if (!lock.error().empty()) {
            delivery.result = Error { 0, lock.error() };
            return delivery;
        }
        Contents contents = readStore(m_storeFile);
        for (const auto& notification : contents.notifications)
            if (notification.fireDate <= now)
                due.push_back(notification);
        if (due.empty())
            return delivery;
        // Rewritten once as it is before anything is shown: a store that can't be rewritten keeps
        // its due ones, rather than showing them again at every try.
        delivery.result = writeStore(m_storeFile, std::move(contents));
        if (!delivery.result)
            return delivery;
    }

    // Shown with the store free: showing may wait seconds for the desktop, and a reschedule
    // meanwhile must not. The delivery lock keeps another deliverer off these.
    std::vector<std::string> gone; // their store lines
    std::optional<std::int64_t> delivered;
    for (const auto& notification : due) {
        if (dropStale && isStale(notification, now)) {
            logMissed(notification, now);
            ++delivery.missed;
        } else if (show(notification)) {
            ++delivery.shown;
        } else {
            ++delivery.waiting;
            continue;
        }
        gone.push_back(notification.toStoreLine());
        delivered = std::max(delivered.value_or(notification.fireDate), notification.fireDate);
    }
    if (gone.empty())
        return delivery;

    // The store as it is now (a reschedule may have rewritten it meanwhile), without any copy of
    // what has gone: a reschedule may have put the same one in again.
    StoreLock lock(m_storeFile);
    if (!lock.error().empty()) {
        delivery.result = Error { 0, lock.error() };
        return delivery;
    }
    Contents contents = readStore(m_storeFile);
    std::vector<LocalNotification> kept;
    for (auto& notification : contents.notifications) {
        if (notification.fireDate > now
            || std::find(gone.begin(), gone.end(), notification.toStoreLine()) == gone.end())
            kept.push_back(std::move(notification));
    }
    contents.notifications = std::move(kept);
    contents.delivered = std::max(contents.delivered.value_or(*delivered), *delivered);
    delivery.result = writeStore(m_storeFile, std::move(contents));
    return delivery;
}

}
