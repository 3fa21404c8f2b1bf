#pragma once

#include "ui/platform/LocalNotification.h"
#include "ui/platform/SoundPlayer.h"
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
// here whatever the server says it can do (some say they play sounds and play none), and the
// server asked not to add one of its own. While the sound plays, the notification's action
// «قطع صدا», or closing it, stops it. A call to prayer stays until it is seen. A missing
// session bus or notification server is logged once; the notification is then not shown, and
// the server's coming is watched for.
class QtDesktopNotifier final : public QObject, public DesktopNotifier {
    Q_OBJECT
public:
    QtDesktopNotifier(std::filesystem::path resourcesDirectory, SoundPlayer& player);

    // True once the server has taken it.
    bool show(const LocalNotification& notification) override;

    // What the notification's summary says: the program's name, as a phone shows an
    // application's name above its alerts.
    static QString summary(const LocalNotification& notification);
    // How long a call waits for the server before it counts as absent (test builds wait longer).
    static void setCallTimeout(int milliseconds);
    // The hints of Notify: the desktop entry, the category, the urgency, the sound (which the
    // server must not play) and, for an alarm, residence.
    QVariantMap hints(const LocalNotification& notification) const;
    // Notify's expiry: an alarm (a call to prayer) never expires, the rest as the server likes.
    static int expiry(const LocalNotification& notification);
    // The sound file of the resources, if the notification names one that exists.
    std::optional<std::filesystem::path> soundFile(const LocalNotification& notification) const;

    // What clicking a notification of ours does (its default action): open the window.
    void setOpenWindow(std::function<void()> open) { m_openWindow = std::move(open); }

signals:
    // A notification server has come onto the session bus: what waits can be shown now.
    void serverAppeared();

private slots:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    void connectSignals();
    void watchServer();
    void stopSoundOf(uint id);

    std::filesystem::path m_resources;
    SoundPlayer& m_player;
    // The notification whose sound plays, and that sound.
    uint m_soundingId { 0 };
    SoundPlayer::Ticket m_sound { 0 };
    std::unique_ptr<QDBusServiceWatcher> m_serverWatcher;
    bool m_signalsConnected { false };
    QSet<uint> m_shownIds;
    std::function<void()> m_openWindow;
};

}
