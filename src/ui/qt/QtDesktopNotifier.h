#pragma once

#include "ui/LocalNotification.h"
#include "ui/qt/AlsaSoundPlayer.h"
#include <QDBusServiceWatcher>
#include <QObject>
#include <QSet>
#include <QVariantMap>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tamril::ui::qt {

// Notifications on the desktop through org.freedesktop.Notifications, with the sound played
// here unless the notification server says it plays sounds itself. A missing session bus,
// notification server or sound device is logged once; the notification is then not shown, and
// the server's coming is watched for.
class QtDesktopNotifier final : public QObject, public DesktopNotifier {
    Q_OBJECT
public:
    explicit QtDesktopNotifier(std::filesystem::path resourcesDirectory);

    // True once the server has taken it.
    bool show(const LocalNotification& notification) override;

    // What the notification's summary says: the program's name, as a phone shows an
    // application's name above its alerts.
    static QString summary(const LocalNotification& notification);
    // How long a call waits for the server before it counts as absent (test builds wait longer).
    static void setCallTimeout(int milliseconds);
    // The hints of Notify: the desktop entry, the category, the urgency and the sound.
    QVariantMap hints(const LocalNotification& notification, bool playHere) const;
    // The sound file of the resources, if the notification names one that exists.
    std::optional<std::filesystem::path> soundFile(const LocalNotification& notification) const;

    // What clicking a notification of ours does (its default action): open the window.
    void setOpenWindow(std::function<void()> open) { m_openWindow = std::move(open); }

signals:
    // A notification server has come onto the session bus: what waits can be shown now.
    void serverAppeared();

private slots:
    void actionInvoked(uint id, const QString& action);

private:
    void askCapabilities();
    void watchServer();

    std::filesystem::path m_resources;
    AlsaSoundPlayer m_player;
    std::optional<bool> m_serverPlaysSounds;
    std::unique_ptr<QDBusServiceWatcher> m_serverWatcher;
    bool m_actionsConnected { false };
    QSet<uint> m_shownIds;
    std::function<void()> m_openWindow;
};

}
