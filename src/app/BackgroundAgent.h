#pragma once

#include "app/MidnightTimer.h"
#include "ui/Application.h"
#include "ui/RunLoop.h"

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

    BackgroundAgent() = default;
    ~BackgroundAgent() override;

    bool didFinishLaunching(ui::Application&) override;
    void significantTimeChange(ui::Application&) override;

    void reschedule();

private:
    void rescheduleSoon(std::int64_t delayMs);

    MidnightTimer m_midnight { [this] { reschedule(); } };
    ui::RunLoop::TimerId m_pending { 0 };
};

}
