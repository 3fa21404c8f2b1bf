/*
 * Keeps a second process with the same role off a data folder by an flock, and lets processes
 * reach the running one over the session bus. `claim` takes the lock, and the open descriptor in
 * `m_lock` holds it until destruction. `publish` does not check the claim, so callers need to take
 * it first. The static requests work out the same bus name from the folder, so they need no
 * instance.
 */
#include "ui/qt/QtSingleInstance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <cstdint>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tamril::ui::qt {

namespace {

// `publish` registers the object under this path and interface and `ask` calls it there, so both
// sides depend on the same two strings.
const QString objectPath = QStringLiteral("/org/tamril/Tamril");
const QString interfaceName = QStringLiteral("org.tamril.Tamril");

// 64-bit FNV-1a; the multiplication wraps on purpose. Two processes must get the same number for
// the same text, which a hash seeded per process would not give.
std::uint64_t fnv1a(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::filesystem::path canonicalFolder(const std::filesystem::path& folder)
{
    // Resolves links and dots in the part of the path that exists, so /data/x/../tamril and
    // /data/tamril lead to one bus name.
    std::error_code error;
    auto path = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, error), error);
    return error ? folder.lexically_normal() : path;
}

}

QtSingleInstance::QtSingleInstance(Role role, std::filesystem::path dataDirectory)
    : m_role(role)
    , m_dataDirectory(std::move(dataDirectory))
{
}

QtSingleInstance::~QtSingleInstance()
{
    if (m_lock >= 0)
        ::close(m_lock);
}

QString QtSingleInstance::serviceName(Role role, const std::filesystem::path& dataDirectory)
{
    return serviceName(role == Role::Window ? QStringLiteral("org.tamril.Tamril.Window") : QStringLiteral("org.tamril.Tamril.Agent"),
        dataDirectory);
}

QString QtSingleInstance::serviceName(const QString& base, const std::filesystem::path& dataDirectory)
{
    // An element of a bus name may not begin with a digit, and a hexadecimal hash can: a hash of
    // 0x1f becomes ".d1f".
    return base + QStringLiteral(".d") + QString::number(fnv1a(canonicalFolder(dataDirectory).string()), 16);
}

std::unique_ptr<QtSingleInstance> QtSingleInstance::claimed(Role role, std::filesystem::path dataDirectory)
{
    auto instance = std::make_unique<QtSingleInstance>(role, std::move(dataDirectory));
    if (!instance->claim())
        return nullptr;
    return instance;
}

bool QtSingleInstance::claim()
{
    if (m_dataDirectory.empty())
        return true; // a host without a data folder of its own (tests) keeps nobody off
    // A failure here needs no handling of its own, since the open below then fails and reports it.
    std::error_code ignored;
    std::filesystem::create_directories(m_dataDirectory, ignored);
    const auto file = m_dataDirectory / (m_role == Role::Window ? "window.lock" : "agent.lock");
    // O_CLOEXEC keeps the descriptor out of programs this process starts; one that inherited it
    // would hold the lock after this process had ended.
    m_lock = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_lock < 0) {
        // A folder we can't write in: nothing to keep a second one off with, so run.
        std::fprintf(stderr, "tamril: cannot open %s, so a second start is not kept off\n", file.c_str());
        return true;
    }
    // LOCK_NB answers at once instead of waiting for the holder to end. The lock belongs to this
    // opening of the file, so a second instance in the same process is refused too.
    if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0)
        return true;
    ::close(m_lock);
    // Stops the destructor from closing the number again, which may by then belong to another
    // file.
    m_lock = -1;
    return false;
}

void QtSingleInstance::publish(std::function<void()> raise)
{
    m_raise = std::move(raise);
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The object before the name: whoever finds the name finds the object.
    bus.registerObject(objectPath, interfaceName, this, QDBusConnection::ExportScriptableSlots);
    bus.registerService(serviceName(m_role, m_dataDirectory));
}

// Without a callback the call still gets its reply, so `raiseRunning` returning true means the
// process answered, not that a window moved.
void QtSingleInstance::Raise()
{
    if (m_raise)
        m_raise();
}

void QtSingleInstance::Quit()
{
    QCoreApplication::quit();
}

namespace {

bool ask(QtSingleInstance::Role role, const std::filesystem::path& dataDirectory, const QString& method)
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const auto message = QDBusMessage::createMethodCall(QtSingleInstance::serviceName(role, dataDirectory), objectPath,
        interfaceName, method);
    // Blocks the caller for up to three seconds. No owner of the name, an error reply and a
    // timeout all count as false.
    return bus.call(message, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
}

}

bool QtSingleInstance::raiseRunning(const std::filesystem::path& dataDirectory)
{
    return ask(Role::Window, dataDirectory, QStringLiteral("Raise"));
}

bool QtSingleInstance::quitRunning(Role role, const std::filesystem::path& dataDirectory)
{
    return ask(role, dataDirectory, QStringLiteral("Quit"));
}

}
