#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

namespace tamril::ui::qt {

// One window and one agent per user and data folder. The claim is an exclusive lock on a file of
// the data folder, held while the process lives: it works with or without a session bus, and
// ends with the process however it ends. On the session bus each also owns a well-known name,
// through which a second start asks the running window to raise itself.
class QtSingleInstance final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tamril.Tamril")
public:
    enum class Role { Window, Agent };

    QtSingleInstance(Role role, std::filesystem::path dataDirectory);
    ~QtSingleInstance() override;

    // Whether this process is the one; false when another one holds the claim.
    bool claim();
    // One that holds the claim, or none when another process does; taken before anything reads
    // the data folder, so that a second start leaves the data to the one running.
    static std::unique_ptr<QtSingleInstance> claimed(Role role, std::filesystem::path dataDirectory);
    // Owns the bus name; `raise` then runs whenever another start asks (the window's).
    void publish(std::function<void()> raise = {});

    // Asks the window running on this data folder to raise itself; whether it answered.
    static bool raiseRunning(const std::filesystem::path& dataDirectory);
    // Asks the window or the agent running on this data folder to end; whether it answered.
    static bool quitRunning(Role role, const std::filesystem::path& dataDirectory);
    // The name on the session bus, which names the data folder too: a window on another folder
    // is another program.
    static QString serviceName(Role role, const std::filesystem::path& dataDirectory);
    static QString serviceName(const QString& base, const std::filesystem::path& dataDirectory);

public slots:
    Q_SCRIPTABLE void Raise();
    Q_SCRIPTABLE void Quit();

private:
    Role m_role;
    std::filesystem::path m_dataDirectory;
    int m_lock { -1 };
    std::function<void()> m_raise;
};

}
