/*
 * Sends each reminder by a blocking Notify call and plays its sound in this process. The server's
 * answer gives an id, kept in m_shownIds, by which later ActionInvoked and NotificationClosed
 * signals are matched. One sound is tracked at a time, through m_soundingId and m_sound. When the
 * call fails, a watcher waits for a server to register and serverAppeared is emitted.
 */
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
const QString stopSoundAction = QStringLiteral("stop-sound");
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
    // Zero and negative values are ignored; to Qt, -1 would mean its own default timeout.
    if (milliseconds > 0)
        callTimeout = milliseconds;
}

QtDesktopNotifier::QtDesktopNotifier(std::filesystem::path resourcesDirectory, SoundPlayer& player)
    : m_resources(std::move(resourcesDirectory))
    , m_player(player)
{
}

QString QtDesktopNotifier::summary(const LocalNotification&)
{
    return QStringLiteral("تمریل");
}

std::optional<std::filesystem::path> QtDesktopNotifier::soundFile(const LocalNotification& notification) const
{
    // "../a.wav" and "/tmp/a.wav" both have a parent path and are refused by that; "." and ".."
    // have none, so they are compared by name.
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

QVariantMap QtDesktopNotifier::hints(const LocalNotification& notification) const
{
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("tamril"));
    hints.insert(QStringLiteral("category"), QStringLiteral("x-tamril.reminder"));
    // The hint has to travel as a D-Bus byte, hence uchar; a plain 1 would go out as a 32-bit
    // integer.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)); // normal
    if (const auto sound = soundFile(notification)) {
        hints.insert(QStringLiteral("sound-file"), QString::fromStdString(sound->string()));
    }
    // The sound is ours: the server must not play it a second time, nor one of its own, over it.
    hints.insert(QStringLiteral("suppress-sound"), true);
    if (notification.staysUntilSeen())
        hints.insert(QStringLiteral("resident"), true);
    return hints;
}

int QtDesktopNotifier::expiry(const LocalNotification& notification)
{
    // In Notify's terms 0 means never and -1 leaves the time to the server.
    return notification.staysUntilSeen() ? 0 : -1;
}

void QtDesktopNotifier::connectSignals()
{
    if (m_signalsConnected)
        return;
    auto bus = QDBusConnection::sessionBus();
    // The flag is set only when both connections succeed, so after a failure the next show tries
    // again.
    m_signalsConnected = bus.connect(service, path, service, QStringLiteral("ActionInvoked"), this,
                             SLOT(actionInvoked(uint, QString)))
        && bus.connect(service, path, service, QStringLiteral("NotificationClosed"), this,
            SLOT(notificationClosed(uint, uint)));
}

void QtDesktopNotifier::watchServer()
{
    if (m_serverWatcher)
        return;
    m_serverWatcher = std::make_unique<QDBusServiceWatcher>(service, QDBusConnection::sessionBus(),
        QDBusServiceWatcher::WatchForRegistration);
    connect(m_serverWatcher.get(), &QDBusServiceWatcher::serviceRegistered, this, [this] { emit serverAppeared(); });
}

bool QtDesktopNotifier::show(const LocalNotification& notification)
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        logOnce(loggedNoBus, QStringLiteral("no session bus, so no desktop notification; reminders wait in the store"));
        return false;
    }
    // Connected before Notify goes out, so that a quick click or close finds the slots in place.
    connectSignals();
    const auto sound = Sound::of(notification);
    // Notify takes actions as a flat list of key and label in turn: two entries without a sound,
    // four with one. The key is what ActionInvoked sends back.
    QStringList actions { defaultAction, QStringLiteral("باز کردن") };
    if (sound)
        actions << stopSoundAction << QStringLiteral("قطع صدا");

    auto message = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    // The order and types are Notify's own. The 0u is the id to replace, zero asking for a new
    // notification, and it must be unsigned to match the signature.
    message << QStringLiteral("tamril") << 0u << QStringLiteral("tamril") << summary(notification)
            << PersianDigits::drawn(notification.alertBody) << actions << hints(notification) << expiry(notification);
    const QDBusReply<uint> reply = bus.call(message, QDBus::Block, callTimeoutMs());
    if (!reply.isValid()) {
        logOnce(loggedNoServer, QStringLiteral("no desktop notification (") + reply.error().message()
                + QStringLiteral("); reminders wait for a notification server"));
        watchServer();
        return false;
    }
    m_shownIds.insert(reply.value());
    // A notification without a sound leaves m_soundingId alone, so an earlier one that still plays
    // can still be stopped.
    if (sound) {
        m_soundingId = reply.value();
        m_sound = m_player.play(*sound); // the one that played gives way
    }
    return true;
}

void QtDesktopNotifier::stopSoundOf(uint id)
{
    // Zero means that nothing is sounding. If 7 sounded and 8 then took over, closing 7 does
    // nothing here, and only 8 stops the sound.
    if (id == 0 || id != m_soundingId)
        return;
    m_player.stop(m_sound);
    m_soundingId = 0;
}

void QtDesktopNotifier::actionInvoked(uint id, const QString& action)
{
    // The server's signals can also concern other programs' notifications; an id that show did not
    // record is ignored.
    if (!m_shownIds.contains(id))
        return;
    if (action == stopSoundAction)
        stopSoundOf(id);
    else if (action == defaultAction && m_openWindow)
        m_openWindow();
}

void QtDesktopNotifier::notificationClosed(uint id, uint)
{
    // No check against m_shownIds is needed: an unknown id matches no sound and its removal does
    // nothing. An id leaves the set only here, so a notification that stays after a click can be
    // clicked again.
    stopSoundOf(id);
    m_shownIds.remove(id);
}

}
