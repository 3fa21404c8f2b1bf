#pragma once

#include "ui/platform/TrayContent.h"

#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

namespace tamril::ui::qt {

class QtTrayItem;
class QtTrayMenu;
struct TrayPixmap;

// The program's status-notifier item: its icon, a tooltip of the next call updated each minute,
// and a menu to show the window, read today's times, or quit. One per data folder whether the
// window, the agent or both run: each queues for one bus name, and the holder shows the item;
// when it ends, the next in the queue takes over. Without a status-notifier host it says so once
// and waits for one.
class QtTray final : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> showWindow;
        std::function<void()> quit;
    };

    QtTray(std::filesystem::path dataDirectory, std::filesystem::path resourcesDirectory,
        std::function<TrayContent()> content, Actions actions);
    ~QtTray() override;

    // Queues for the tray's name on the session bus; the item appears once the name is ours and
    // a host is there.
    void start();

    // Whether this process holds the tray and a host has taken its item.
    bool isShown() const { return m_shown; }
    const TrayContent& content() const { return m_content; }
    const Actions& actions() const { return m_actions; }
    const std::filesystem::path& resourcesDirectory() const { return m_resources; }
    QString itemServiceName() const { return m_itemService; }

    static QString serviceName(const std::filesystem::path& dataDirectory);
    static constexpr int minuteMs = 60'000;

private slots:
    void nameAcquired(const QString& name);
    void prepareForSleep(bool sleeping);

private:
    void holdTray();
    void registerItem();
    void refresh();
    // Refreshes, then wakes again on the next minute, when the time left changes.
    void followTheMinute();

    std::filesystem::path m_dataDirectory;
    std::filesystem::path m_resources;
    std::function<TrayContent()> m_source;
    Actions m_actions;
    TrayContent m_content;
    QString m_itemService;
    std::unique_ptr<QObject> m_itemObject;
    std::unique_ptr<QObject> m_menuObject;
    QtTrayItem* m_item { nullptr }; // owned by m_itemObject
    QtTrayMenu* m_menu { nullptr }; // owned by m_menuObject
    QDBusServiceWatcher m_hostWatcher;
    QTimer m_minute;
    bool m_holding { false };
    bool m_shown { false };
    bool m_saidNoHost { false };
};

}
