#pragma once

#include "app/DatabaseFollower.h"
#include "app/MidnightTimer.h"
#include "ui/platform/Application.h"
#include "ui/platform/RunLoop.h"

#include <filesystem>

namespace tamril {

// The program without its window (`tamril agent`): it keeps the reminders scheduled as the window
// does, so they never run out while it runs: at launch, at midnight on Iran's clock, when the
// database's selection, settings or cities change, and when the machine wakes. Their delivery
// goes to the desktop.
class BackgroundAgent : public ui::ApplicationDelegate {
public:
    static constexpr std::int64_t settleMs = DatabaseFollower::settleMs;
    // A reschedule that could not be stored (the store held, say) is tried again this late.
    static constexpr std::int64_t retryMs = 60'000;
    static constexpr std::int64_t pollMs = DatabaseFollower::pollMs;
    static constexpr const char* notFollowing = DatabaseFollower::notFollowing;

    BackgroundAgent() = default;
    ~BackgroundAgent() override;

    bool didFinishLaunching(ui::Application&) override;
    void significantTimeChange(ui::Application&) override;

    void reschedule();
    bool followsDatabase() const { return m_follower.following(); }

    // Whether the user has chosen a city: the agent started at login has nothing to do before.
    // No working copy is made to find that out; one that cannot be read counts as chosen, so
    // that the agent starts and says what is wrong.
    static bool hasChosenCity();

private:
    void rescheduleSoon(std::int64_t delayMs);

    MidnightTimer m_midnight { [this] { reschedule(); } };
    DatabaseFollower m_follower { [this] { reschedule(); } };
    ui::RunLoop::TimerId m_pending { 0 };
    std::filesystem::path m_database;
};

}
