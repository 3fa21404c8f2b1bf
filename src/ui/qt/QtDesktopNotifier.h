#pragma once

#include "ui/LocalNotification.h"
#include "ui/qt/AlsaSoundPlayer.h"
#include <QObject>
#include <filesystem>
#include <optional>

namespace tamril::ui::qt {

// Notifications on the desktop through org.freedesktop.Notifications, with the sound played
// here unless the notification server says it plays sounds itself. A missing session bus,
// notification server or sound device is logged once and otherwise ignored.
class QtDesktopNotifier final : public QObject, public DesktopNotifier {
    Q_OBJECT
public:
    explicit QtDesktopNotifier(std::filesystem::path resourcesDirectory);

    void show(const LocalNotification& notification) override;

    // What the notification's summary says: its action, else the program's name.
    static QString summary(const LocalNotification& notification);
    // The sound file of the resources, if the notification names one that exists.
    std::optional<std::filesystem::path> soundFile(const LocalNotification& notification) const;

private:
    void askCapabilities();

    std::filesystem::path m_resources;
    AlsaSoundPlayer m_player;
    // Until the server has answered, we play the sound ourselves.
    bool m_serverPlaysSounds { false };
    bool m_askedCapabilities { false };
};

}
