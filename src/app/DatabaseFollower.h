#pragma once

#include "ui/platform/RunLoop.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace tamril {

// Follows the changes any process makes to the database (its selection, settings and cities): the
// agent reschedules on them, the window rebuilds its pages as well. A burst of changes is let
// settle before the one call back; while the system refuses the watch, it says so (stderr, the
// tray's tooltip) and calls back every little while instead.
class DatabaseFollower {
public:
    // How long a burst of changes to the database is let settle before the one call back.
    static constexpr std::int64_t settleMs = 200;
    // While the system refuses to watch the database, it is read again this often, and the watch
    // tried again.
    static constexpr std::int64_t pollMs = 30'000;
    // The tray's tooltip meanwhile.
    static constexpr const char* notFollowing
        = "تغییرات پایگاه داده دنبال نمی‌شود؛ هر نیم دقیقه دوباره خوانده می‌شود";

    explicit DatabaseFollower(std::function<void()> changed)
        : m_changed(std::move(changed))
    {
    }
    ~DatabaseFollower();
    DatabaseFollower(const DatabaseFollower&) = delete;
    DatabaseFollower& operator=(const DatabaseFollower&) = delete;

    // Watches the database file and its folder, again if a watch was lost (a file replaced by a
    // rename may leave it); call it after each read of the database.
    void follow(const std::filesystem::path& database);
    bool following() const { return m_following; }

private:
    void changedSoon();

    std::function<void()> m_changed;
    ui::RunLoop::TimerId m_settle { 0 };
    ui::RunLoop::TimerId m_poll { 0 };
    bool m_following { true };
};

}
