#pragma once

#include "base/Result.h"
#include "ui/platform/LocalNotification.h"
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tamril::ui {

// The scheduled notifications, kept in a small file of the user's data folder as the operating
// system would keep them: they survive a restart, and the window and the background agent see
// the same ones. Every change rewrites the file whole (temporary file, then rename) under a lock
// that is waited for a few seconds at most, so a reader always sees a whole file and each
// notification is delivered once.
class NotificationService {
public:
    // A reminder this much late when it could first be delivered is dropped, never shown: after
    // the machine slept or was off, an old call to prayer would only mislead.
    static constexpr std::int64_t staleAfterMs = 10 * 60'000;
    // How long a change waits for another process's hold of the store (one stopped while it held
    // it must not stop everyone else).
    static constexpr std::int64_t lockWaitMs = 5000;

    explicit NotificationService(std::filesystem::path storeFile);

    const std::filesystem::path& storeFile() const { return m_storeFile; }

    // A change of the store: done, or why not, said for the user.
    Result<void> schedule(const LocalNotification& notification);
    Result<void> cancelAll();

    // A new schedule: the instant it was made for, and everything at or after it.
    struct Schedule {
        std::int64_t now { 0 };
        std::vector<LocalNotification> notifications;
    };
    // Replaces the schedule with what `build` makes, `build` running while the store is held, so
    // that no delivery falls between its reading of "now" and the rewrite. Due ones not yet shown
    // stay for the deliverer (unless stale), and an instant already delivered is not scheduled
    // again.
    Result<void> reschedule(const std::function<Schedule()>& build);
    // Runs between a reschedule's "now" and its rewrite, the store held (test builds pause
    // there, to make a delivery race it).
    static void setWhileRescheduling(std::function<void()> hook);

    std::vector<LocalNotification> scheduled() const; // by fire date
    std::optional<std::int64_t> nextFireDate() const;
    // Removes and returns those whose instant is not after `now`.
    std::vector<LocalNotification> takeDue(std::int64_t now);

    struct Delivery {
        int shown { 0 };
        int missed { 0 };  // stale, dropped
        int waiting { 0 }; // due and fresh, but `show` could not show them
        Result<void> result;
    };
    // Offers each notification due at `now` to `show`; one leaves the store only once shown. A
    // stale one is dropped and logged instead.
    Delivery deliverDue(std::int64_t now, const std::function<bool(const LocalNotification&)>& show);

private:
    Delivery deliver(std::int64_t now, bool dropStale, const std::function<bool(const LocalNotification&)>& show);

    std::filesystem::path m_storeFile;
};

}
