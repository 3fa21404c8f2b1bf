#include "app/BackgroundAgent.h"

#include "app/MyNotification.h"
#include "app/TrayStatus.h"
#include "store/MyDB.h"

#include <exception>
#include <iostream>

namespace tamril {

BackgroundAgent::~BackgroundAgent()
{
    for (const auto timer : { m_pending, m_poll })
        if (timer)
            ui::RunLoop::main().cancelTimer(timer);
    if (!m_following)
        TrayStatus::setWarning({});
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

void BackgroundAgent::significantTimeChange(ui::Application&)
{
    reschedule();
}

void BackgroundAgent::reschedule()
{
    if (m_pending)
        ui::RunLoop::main().cancelTimer(m_pending);
    m_pending = 0;
    if (auto result = MyNotification::initialize().update(); !result) {
        std::cerr << "tamril: reminders not rescheduled: " << result.error << std::endl;
        rescheduleSoon(retryMs);
    }
    follow();
    m_midnight.arm();
}

void BackgroundAgent::follow()
{
    if (m_database.empty())
        return;
    auto& application = ui::Application::shared();
    // SQLite changes the file in place, and a working copy put in place anew is renamed into its
    // folder: both are watched.
    bool following = true;
    for (const auto& path : { m_database, m_database.parent_path() })
        following = application.watchFile(path, [this] { rescheduleSoon(settleMs); }) && following;
    if (following != m_following) {
        m_following = following;
        if (following)
            std::cerr << "tamril: following the changes to " << m_database.string() << " again" << std::endl;
        else
            std::cerr << "tamril: the system refused to watch " << m_database.string() << " for changes; it is read again every "
                      << pollMs / 1000 << " s instead" << std::endl;
        TrayStatus::setWarning(following ? "" : notFollowing);
    }
    if (m_poll)
        ui::RunLoop::main().cancelTimer(m_poll);
    m_poll = 0;
    if (!following) {
        m_poll = ui::RunLoop::main().after(pollMs, [this] {
            m_poll = 0;
            reschedule();
        });
    }
}

void BackgroundAgent::rescheduleSoon(std::int64_t delayMs)
{
    if (m_pending)
        return;
    m_pending = ui::RunLoop::main().after(delayMs, [this] {
        m_pending = 0;
        reschedule();
    });
}

}
