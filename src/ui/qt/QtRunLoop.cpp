#include "ui/qt/QtRunLoop.h"

#include "ui/platform/Application.h"
#include "ui/platform/Clock.h"
#include "ui/platform/RunLoop.h"
#include <QDBusConnection>
#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace tamril::ui::qt {

namespace {

constexpr int frameIntervalMs = 16;
// A delivery that found the store held by another process is tried again this late, never in a
// tight loop.
constexpr int retryMs = 2000;

int delayUntil(std::int64_t instant)
{
    return Clock::timerDelay(instant, Clock::now());
}

std::optional<std::int64_t> nextUndue(const NotificationService& service, std::int64_t now)
{
    // What waits for a server is tried again when one appears, and once more when it goes stale,
    // to drop it; until then the loop sleeps to the next instant.
    std::optional<std::int64_t> next;
    for (const auto& notification : service.scheduled()) {
        std::int64_t wake = notification.fireDate;
        if (wake <= now)
            wake = Clock::saturatingAdd(notification.fireDate, NotificationService::staleAfterMs + 1);
        if (wake > now && (!next || wake < *next))
            next = wake;
    }
    return next;
}

}

QtRunLoop::QtRunLoop(std::function<void()> repaint, Watching watching)
    : m_repaint(std::move(repaint))
{
    for (QTimer* timer : { &m_wakeTimer, &m_frameTimer, &m_notificationTimer, &m_storeChanged }) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this] { ++m_wakeUps; });
    }
    connect(&m_wakeTimer, &QTimer::timeout, this, [this] {
        serviceFrame();
        // The store's changes are seen by the watcher; until its folder exists, look each time.
        if (!m_storeWatched)
            armNotificationTimer(false);
    });
    connect(&m_frameTimer, &QTimer::timeout, this, [this] { serviceFrame(); });
    // Another process's change is no reason to offer again what waits for a server.
    connect(&m_storeChanged, &QTimer::timeout, this, [this] { armNotificationTimer(false); });
    connect(&m_notificationTimer, &QTimer::timeout, this, [this] { armNotificationTimer(); });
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
    if (sleeping)
        return;
    Application::shared().significantTimeChange();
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

void QtRunLoop::armNotificationTimer(bool offerWaiting)
{
    auto& application = Application::shared();
    NotificationService* service = application.notificationService();
    if (!service) {
        m_notificationTimer.stop();
        return;
    }
    watchStore();
    const std::int64_t now = Clock::now();
    const auto scheduled = service->scheduled();
    const auto due = std::count_if(scheduled.begin(), scheduled.end(), [now](auto& n) { return n.fireDate <= now; });
    if (due > 0 && (offerWaiting || due > m_waiting)) {
        const auto delivery = application.deliverDueNotifications();
        if (!delivery.result) {
            std::fprintf(stderr, "tamril: %s\n", delivery.result.error().message.c_str());
            m_notificationTimer.start(retryMs);
            return;
        }
        m_waiting = delivery.waiting;
    } else if (due == 0) {
        m_waiting = 0;
    }
    auto next = nextUndue(*service, now);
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
