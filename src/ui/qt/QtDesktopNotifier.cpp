#include "ui/qt/QtDesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

namespace tamril::ui::qt {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");

void logOnce(bool& logged, const QString& message)
{
    if (logged)
        return;
    logged = true;
    std::fprintf(stderr, "tamril: %s\n", message.toUtf8().constData());
}

bool loggedNoServer = false;

}

QtDesktopNotifier::QtDesktopNotifier(std::filesystem::path resourcesDirectory)
    : m_resources(std::move(resourcesDirectory))
{
}

QString QtDesktopNotifier::summary(const LocalNotification& notification)
{
    if (!notification.alertAction.empty())
        return QString::fromStdString(notification.alertAction);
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

void QtDesktopNotifier::askCapabilities()
{
    m_askedCapabilities = true;
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const auto message = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        QDBusPendingReply<QStringList> reply = *call;
        if (!reply.isError())
            m_serverPlaysSounds = reply.value().contains(QStringLiteral("sound"));
        call->deleteLater();
    });
}

void QtDesktopNotifier::show(const LocalNotification& notification)
{
    if (!m_askedCapabilities)
        askCapabilities();
    const auto sound = soundFile(notification);
    const bool playHere = sound && !m_serverPlaysSounds;
    if (playHere)
        m_player.play(*sound);

    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        logOnce(loggedNoServer, QStringLiteral("no session bus, so no desktop notification"));
        return;
    }
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("tamril"));
    if (sound) {
        hints.insert(QStringLiteral("sound-file"), QString::fromStdString(sound->string()));
        // The server must not play it a second time over ours.
        if (playHere)
            hints.insert(QStringLiteral("suppress-sound"), true);
    }
    auto message = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    message << QStringLiteral("tamril") << 0u << QStringLiteral("tamril") << summary(notification)
            << QString::fromStdString(notification.alertBody) << QStringList() << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* call) {
        if (call->isError())
            logOnce(loggedNoServer, QStringLiteral("no desktop notification: ") + call->error().message());
        call->deleteLater();
    });
}

}
