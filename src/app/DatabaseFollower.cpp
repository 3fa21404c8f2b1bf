/*
 * Turns file-watch events, or a timer while watching is refused, into calls of one callback. An
 * event goes through changedSoon, which delays the call. The poll timer fires once, so polling
 * goes on only if the callback's work leads to follow again, which also retries the watches.
 */
#include "app/DatabaseFollower.h"

#include "app/TrayStatus.h"
#include "ui/platform/Application.h"

#include <iostream>

namespace tamril {

DatabaseFollower::~DatabaseFollower()
{
    // Both timers' callbacks capture this object, so neither may outlive it.
    for (const auto timer : { m_settle, m_poll })
        if (timer)
            ui::RunLoop::main().cancelTimer(timer);
    if (!m_following)
        TrayStatus::setWarning({});
}

void DatabaseFollower::follow(const std::filesystem::path& database)
{
    auto& application = ui::Application::shared();
    // Headless, without a host, nothing else runs to change it.
    if (database.empty() || !application.hasFileWatcher())
        return;
    // SQLite changes the file in place, and a working copy put in place anew is renamed into its
    // folder: both are watched.
    bool following = true;
    // The call stands left of &&, so the folder is watched even when the file was refused.
    for (const auto& path : { database, database.parent_path() })
        following = application.watchFile(path, [this] { changedSoon(); }) && following;
    if (following != m_following) {
        m_following = following;
        if (following)
            std::cerr << "tamril: following the changes to " << database.string() << " again" << std::endl;
        else
            std::cerr << "tamril: the system refused to watch " << database.string() << " for changes; it is read again every "
                      << pollMs / 1000 << " s instead" << std::endl;
        TrayStatus::setWarning(following ? "" : notFollowing);
    }
    if (m_poll)
        ui::RunLoop::main().cancelTimer(m_poll);
    m_poll = 0;
    if (!following) {
        m_poll = ui::RunLoop::main().after(pollMs, [this] {
            m_poll = 0;
            m_changed();
        });
    }
}

void DatabaseFollower::changedSoon()
{
    // Later events join the running timer without restarting it: changes at 0, 50 and 150 ms give
    // one call at about 200 ms.
    if (m_settle)
        return;
    m_settle = ui::RunLoop::main().after(settleMs, [this] {
        m_settle = 0;
        m_changed();
    });
}

}
