#include "ui/qt/QtTray.h"

#include "ui/platform/Clock.h"
#include "ui/qt/QtSingleInstance.h"
#include "ui/qt/QtTrayItem.h"
#include "ui/qt/QtTrayMenu.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <cstdio>

namespace tamril::ui::qt {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

}

QtTray::QtTray(std::filesystem::path dataDirectory, std::filesystem::path resourcesDirectory,
    std::function<TrayContent()> content, Actions actions)
    : m_dataDirectory(std::move(dataDirectory))
    , m_resources(std::move(resourcesDirectory))
    , m_source(std::move(content))
    , m_actions(std::move(actions))
    , m_itemService(QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid()))
{
    registerTrayTypes();
    m_minute.setSingleShot(true);
    connect(&m_minute, &QTimer::timeout, this, [this] { followTheMinute(); });
    // A host that starts later, or again after a crash, is offered the item afresh.
    m_hostWatcher.setWatchMode(QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
    m_hostWatcher.addWatchedService(watcherService);
    connect(&m_hostWatcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { registerItem(); });
    connect(&m_hostWatcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        m_shown = false;
        m_minute.stop();
    });
    // The minute's timer stands still while the machine sleeps: after a wake the tooltip would
    // give the time left as it was when the lid closed until that timer came round.
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
}

void QtTray::prepareForSleep(bool sleeping)
{
    if (!sleeping && m_shown)
        followTheMinute();
}

QtTray::~QtTray()
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    if (m_item)
        bus.unregisterObject(QString::fromLatin1(QtTrayItem::path));
    if (m_menu)
        bus.unregisterObject(QString::fromLatin1(QtTrayMenu::path));
}

QString QtTray::serviceName(const std::filesystem::path& dataDirectory)
{
    return QtSingleInstance::serviceName(QStringLiteral("org.tamril.Tamril.Tray"), dataDirectory);
}

void QtTray::start()
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return; // the notifier says so already; there is nothing to show a tray item on
    m_hostWatcher.setConnection(bus);
    // The bus tells the one in the queue when the holder has gone.
    bus.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameAcquired"), this, SLOT(nameAcquired(QString)));
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        serviceName(m_dataDirectory), QDBusConnectionInterface::QueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        holdTray();
}

void QtTray::nameAcquired(const QString& name)
{
    if (name == serviceName(m_dataDirectory))
        holdTray();
}

void QtTray::holdTray()
{
    if (std::exchange(m_holding, true))
        return;
    auto bus = QDBusConnection::sessionBus();
    m_content = m_source ? m_source() : TrayContent {};
    m_itemObject = std::make_unique<QObject>();
    m_item = new QtTrayItem(*m_itemObject, *this);
    m_menuObject = std::make_unique<QObject>();
    m_menu = new QtTrayMenu(*m_menuObject, *this);
    bus.registerObject(QString::fromLatin1(QtTrayItem::path), m_itemObject.get(), QDBusConnection::ExportAdaptors);
    bus.registerObject(QString::fromLatin1(QtTrayMenu::path), m_menuObject.get(), QDBusConnection::ExportAdaptors);
    bus.registerService(m_itemService);
    registerItem();
}

void QtTray::registerItem()
{
    if (!m_holding)
        return;
    auto bus = QDBusConnection::sessionBus();
    if (!bus.interface()->isServiceRegistered(watcherService)) {
        if (!std::exchange(m_saidNoHost, true))
            std::fprintf(stderr, "tamril: no status-notifier host on the session bus; the tray item waits for one\n");
        return;
    }
    auto message = QDBusMessage::createMethodCall(watcherService, watcherPath, watcherService,
        QStringLiteral("RegisterStatusNotifierItem"));
    message << m_itemService;
    auto* call = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (finished->isError()) {
            std::fprintf(stderr, "tamril: the status-notifier host refused the tray item: %s\n",
                finished->error().message().toUtf8().constData());
            return;
        }
        m_shown = true;
        followTheMinute();
    });
}

void QtTray::refresh()
{
    if (!m_holding || !m_source)
        return;
    TrayContent now = m_source();
    if (now == m_content)
        return;
    const bool toolTipChanged = now.toolTip != m_content.toolTip;
    const bool menuChanged = now.heading != m_content.heading || now.times != m_content.times;
    m_content = std::move(now);
    if (toolTipChanged)
        m_item->toolTipChanged();
    if (menuChanged)
        m_menu->contentChanged();
}

void QtTray::followTheMinute()
{
    // Armed from the instant before the content was read, not from one after it: a timer that
    // fires a millisecond early reads the old minute, and if the clock turned before the arming
    // read it, the new minute would wait a whole minute more for its tooltip.
    const std::int64_t readAt = Clock::now();
    refresh();
    const std::int64_t intoMinute = ((readAt % minuteMs) + minuteMs) % minuteMs;
    m_minute.start(static_cast<int>(minuteMs - intoMinute));
}

}
