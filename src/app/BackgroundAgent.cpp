/*
 * Keeps the reminders scheduled while no window is open. Launch, a significant time change and the
 * retry timer all end in reschedule, which follows the database, updates the notifications and
 * arms the midnight timer again. At most one delayed run waits at a time, its timer held in
 * m_pending, where 0 means none.
 */
#include "app/BackgroundAgent.h"

#include "app/MyNotification.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"
#include "store/Paths.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <iostream>

namespace tamril {

BackgroundAgent::~BackgroundAgent()
{
    // The waiting callback holds this object's address and must not outlive it.
    if (m_pending)
        ui::RunLoop::main().cancelTimer(m_pending);
}

bool BackgroundAgent::didFinishLaunching(ui::Application&)
{
    try {
        m_database = MyDB::initialize().getDBPath();
    } catch (const std::exception& error) {
        std::cerr << "tamril: the database could not be opened: " << error.what() << std::endl;
    }
    reschedule();
    return true;
}

bool BackgroundAgent::hasChosenCity()
{
    std::error_code error;
    if (!std::filesystem::exists(Paths::documentsDirectory() / "Icons", error) && !error)
        return false;
    auto count = MyDB::initialize().ExecuteScaler("SELECT COUNT(*) FROM tSelectedStates");
    // A list that can't be read may hold cities: the agent stays to find out.
    return !count || Utility::readInt(count->value_or("0")) > 0;
}

void BackgroundAgent::significantTimeChange(ui::Application&)
{
    reschedule();
}

void BackgroundAgent::reschedule()
{
    if (m_pending)
        ui::RunLoop::main().cancelTimer(m_pending);
    m_pending = 0;
    // Watched before it is read: a change made while it is read is then never missed.
    m_follower.follow(m_database);
    if (auto result = MyNotification::initialize().update(); !result) {
        std::cerr << "tamril: reminders not rescheduled: " << result.error().message << std::endl;
        // m_pending was cleared above, so this retry is not turned away.
        rescheduleSoon(retryMs);
    }
    m_midnight.arm();
}

void BackgroundAgent::rescheduleSoon(std::int64_t delayMs)
{
    // Further requests join the run already waiting, whose delay stands.
    if (m_pending)
        return;
    m_pending = ui::RunLoop::main().after(delayMs, [this] {
        m_pending = 0;
        reschedule();
    });
}

}
