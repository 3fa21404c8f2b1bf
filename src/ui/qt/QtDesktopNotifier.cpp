#include "ui/qt/QtDesktopNotifier.h"

#include "ui/qt/PersianDigits.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace tamril::ui::qt {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString defaultAction = QStringLiteral("default");
// A server that takes longer than this is treated as absent: the deliverer waits meanwhile
// (though not the store, which is free while a reminder is shown).
std::atomic<int> callTimeout { 3000 };

int callTimeoutMs() { return callTimeout.load(); }

void logOnce(bool& logged, const QString& message)
{
    if (logged)
        return;
    logged = true;
    std::fprintf(stderr, "tamril: %s\n", message.toUtf8().constData());
}

bool loggedNoBus = false;
bool loggedNoServer = false;

}

void QtDesktopNotifier::setCallTimeout(int milliseconds)
{
    if (milliseconds > 0)
        callTimeout = milliseconds;
}

QtDesktopNotifier::QtDesktopNotifier(std::filesystem::path resourcesDirectory)
    : m_resources(std::move(resourcesDirectory))
{
}

QString QtDesktopNotifier::summary(const LocalNotification&)
{
    return QStringLiteral("تمریل");
}

std::optional<std::filesystem::path> QtDesktopNotifier::soundFile(const LocalNotification& notification) const
{
    const std::filesystem::path name(notification.soundName);
    // A bare file name of the resources folder, nothing that leads out of it.
    if (notification.soundName.empty() || name.has_parent_path() || name == "." || name == "..")
        return std::nullopt;
    std::error_code error;
    auto file = m_resources / name;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    return file;
}

QVariantMap QtDesktopNotifier::hints(const LocalNotification& notification, bool playHere) const
{
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("tamril"));
    hints.insert(QStringLiteral("category"), QStringLiteral("x-tamril.reminder"));
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)); // normal
    if (const auto sound = soundFile(notification)) {
        hints.insert(QStringLiteral("sound-file"), QString::fromStdString(sound->string()));
        // The server must not play it a second time over ours.
        if (playHere)
            hints.insert(QStringLiteral("suppress-sound"), true);
    }
    return hints;
}

void QtDesktopNotifier::askCapabilities()
{
    auto bus = QDBusConnection::sessionBus();
    const auto message = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("GetCapabilities"));
    const QDBusReply<QStringList> reply = bus.call(message, QDBus::Block, callTimeoutMs());
    if (reply.isValid())
        m_serverPlaysSounds = reply.value().contains(QStringLiteral("sound"));
}

void QtDesktopNotifier::watchServer()
{
    if (m_serverWatcher)
        return;
    m_serverWatcher = std::make_unique<QDBusServiceWatcher>(service, QDBusConnection::sessionBus(),
        QDBusServiceWatcher::WatchForRegistration);
    connect(m_serverWatcher.get(), &QDBusServiceWatcher::serviceRegistered, this, [this] {
        m_serverPlaysSounds.reset(); // another server may play sounds, or not
        emit serverAppeared();
    });
}

bool QtDesktopNotifier::show(const LocalNotification& notification)
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        logOnce(loggedNoBus, QStringLiteral("no session bus, so no desktop notification; reminders wait in the store"));
        return false;
    }
    if (!m_actionsConnected) {
        m_actionsConnected = bus.connect(service, path, service, QStringLiteral("ActionInvoked"), this,
            SLOT(actionInvoked(uint, QString)));
    }
    if (!m_serverPlaysSounds)
        askCapabilities();
    const auto sound = soundFile(notification);
    const bool playHere = sound && !m_serverPlaysSounds.value_or(false);

    auto message = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    message << QStringLiteral("tamril") << 0u << QStringLiteral("tamril") << summary(notification)
            << PersianDigits::drawn(notification.alertBody) << QStringList { defaultAction, QStringLiteral("باز کردن") }
            << hints(notification, playHere) << -1;
    const QDBusReply<uint> reply = bus.call(message, QDBus::Block, callTimeoutMs());
    if (!reply.isValid()) {
        logOnce(loggedNoServer, QStringLiteral("no desktop notification (") + reply.error().message()
                + QStringLiteral("); reminders wait for a notification server"));
        watchServer();
        return false;
    }
    m_shownIds.insert(reply.value());
    if (playHere)
        m_player.play(*sound);
    return true;
}

void QtDesktopNotifier::actionInvoked(uint id, const QString& action)
{
    if (action == defaultAction && m_shownIds.contains(id) && m_openWindow)
        m_openWindow();
}

}
