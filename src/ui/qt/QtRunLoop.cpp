#include "ui/qt/QtRunLoop.h"

#include "ui/Application.h"
#include "ui/Clock.h"
#include "ui/RunLoop.h"
#include <QDBusConnection>
#include <algorithm>
#include <climits>
#include <filesystem>

namespace tamril::ui::qt {

namespace {

constexpr int frameIntervalMs = 16;
// A notification that stays due after a delivery (no service to take it) is retried this late,
// never in a tight loop.
constexpr int retryMs = 1000;

int delayUntil(std::int64_t instant)
{
    return static_cast<int>(std::clamp<std::int64_t>(instant - Clock::now(), 0, INT_MAX));
}

}

QtRunLoop::QtRunLoop(std::function<void()> repaint, Watching watching)
    : m_repaint(std::move(repaint))
{
    for (QTimer* timer : { &m_wakeTimer, &m_frameTimer, &m_notificationTimer, &m_storeChanged }) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_wakeTimer, &QTimer::timeout, this, [this] {
        serviceFrame();
        // The store's changes are seen by the watcher; until its folder exists, look each time.
        if (!m_storeWatched)
            armNotificationTimer();
    });
    connect(&m_frameTimer, &QTimer::timeout, this, [this] { serviceFrame(); });
    connect(&m_storeChanged, &QTimer::timeout, this, [this] { armNotificationTimer(); });
    connect(&m_notificationTimer, &QTimer::timeout, this, [this] {
        Application::shared().deliverDueNotifications();
        armNotificationTimer();
    });
    // The store is replaced by a rename, so its folder is watched as well as the file.
    connect(&m_storeWatcher, &QFileSystemWatcher::fileChanged, this, [this] { m_storeChanged.start(0); });
    connect(&m_storeWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_storeChanged.start(0); });
    RunLoop::main().setWakeUp([this] {
        if (!m_servicing && !m_wakeTimer.isActive())
            m_wakeTimer.start(0);
    });
    if (watching == Watching::Now) {
        m_watching = true;
        watchSleep();
    }
}

QtRunLoop::~QtRunLoop()
{
    RunLoop::main().setWakeUp({});
}

void QtRunLoop::service()
{
    serviceFrame();
    armNotificationTimer();
}

void QtRunLoop::startWatching()
{
    if (m_watching)
        return;
    m_watching = true;
    watchSleep();
    armNotificationTimer();
}

void QtRunLoop::watchSleep()
{
    // Monotonic timers stand still while the machine sleeps; re-arm them when it wakes.
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
}

void QtRunLoop::prepareForSleep(bool sleeping)
{
    if (!sleeping)
        service();
}

void QtRunLoop::serviceFrame()
{
    m_servicing = true;
    RunLoop::main().tick();
    m_servicing = false;
    if (m_repaint && RunLoop::main().needsDisplay())
        m_repaint();
    armFrameTimer();
}

void QtRunLoop::armFrameTimer()
{
    auto& loop = RunLoop::main();
    if (loop.hasAnimations()) {
        m_frameTimer.start(frameIntervalMs);
    } else if (auto deadline = loop.nextDeadline()) {
        m_frameTimer.start(delayUntil(*deadline));
    } else {
        m_frameTimer.stop();
    }
}

void QtRunLoop::armNotificationTimer()
{
    auto& application = Application::shared();
    NotificationService* service = application.notificationService();
    if (!service) {
        m_notificationTimer.stop();
        return;
    }
    watchStore();
    auto next = service->nextFireDate();
    if (next && *next <= Clock::now()) {
        application.deliverDueNotifications();
        next = service->nextFireDate();
        if (next && *next <= Clock::now()) {
            m_notificationTimer.start(retryMs);
            return;
        }
    }
    if (next)
        m_notificationTimer.start(delayUntil(*next));
    else
        m_notificationTimer.stop();
}

void QtRunLoop::watchStore()
{
    const NotificationService* service = Application::shared().notificationService();
    if (!service || !m_watching)
        return;
    const std::filesystem::path& file = service->storeFile();
    std::error_code error;
    const QString folder = QString::fromStdString(file.parent_path().string());
    const QString path = QString::fromStdString(file.string());
    if (!m_storeWatcher.directories().contains(folder) && std::filesystem::is_directory(file.parent_path(), error))
        m_storeWatcher.addPath(folder);
    if (!m_storeWatcher.files().contains(path) && std::filesystem::exists(file, error))
        m_storeWatcher.addPath(path);
    m_storeWatched = m_storeWatcher.directories().contains(folder);
}

}
