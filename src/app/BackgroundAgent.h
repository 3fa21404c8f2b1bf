#pragma once

#include "app/MidnightTimer.h"
#include "ui/Application.h"
#include "ui/RunLoop.h"

#include <filesystem>

namespace tamril {

// The program without its window (`tamril agent`): it keeps the reminders scheduled as the window
// does, so they never run out while it runs: at launch, at midnight on Iran's clock, when the
// database's selection, settings or cities change, and when the machine wakes. Their delivery
// goes to the desktop.
class BackgroundAgent : public ui::ApplicationDelegate {
public:
    // How long a burst of changes to the database is let settle before the one reschedule.
    static constexpr std::int64_t settleMs = 200;
    // A reschedule that could not be stored (the store held, say) is tried again this late.
    static constexpr std::int64_t retryMs = 60'000;
    // While the system refuses to watch the database, it is read again this often, and the watch
    // tried again.
    static constexpr std::int64_t pollMs = 30'000;
    // The tray's tooltip meanwhile.
    static constexpr const char* notFollowing
        = "تغییرات پایگاه داده دنبال نمی‌شود؛ هر نیم دقیقه دوباره خوانده می‌شود";

    BackgroundAgent() = default;
    ~BackgroundAgent() override;

    bool didFinishLaunching(ui::Application&) override;
    void significantTimeChange(ui::Application&) override;

    void reschedule();
    bool followsDatabase() const { return m_following; }

private:
    void rescheduleSoon(std::int64_t delayMs);
    // Watches the database file and its folder, again if a watch was lost (a file replaced by a
    // rename may leave it); says it when that starts or stops failing.
    void follow();

    MidnightTimer m_midnight { [this] { reschedule(); } };
    ui::RunLoop::TimerId m_pending { 0 };
    ui::RunLoop::TimerId m_poll { 0 };
    std::filesystem::path m_database;
    bool m_following { true };
};

}
