/*
 * Follows the desktop's dark or light preference over D-Bus. The constructor subscribes to
 * SettingChanged, then asks for the present value by ReadOne, and by Read if that fails. Replies
 * and signals alike end in apply, which hands what fromPortal understood to the callback.
 * Separately, show stores a scheme in Style and asks the main run loop for a repaint.
 */
#include "ui/qt/QtColorScheme.h"
#include "ui/graphics/Style.h"

#include "ui/platform/RunLoop.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace tamril::ui::qt {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// A value comes wrapped once by ReadOne and twice by the older Read.
QVariant unwrapped(QVariant value)
{
    // Peels one variant layer a turn until something else remains; the limit of three keeps an
    // oddly nested value from holding the loop.
    for (int depth = 0; depth < 3 && value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    // A layer that Qt left undemarshalled arrives as a QDBusArgument, so its variant is streamed
    // out by hand.
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        QDBusVariant inner;
        qvariant_cast<QDBusArgument>(value) >> inner;
        value = inner.variant();
    }
    return value;
}

}

QtColorScheme::QtColorScheme(Changed changed)
    : m_changed(std::move(changed))
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the first read goes out, so that a change made between the two is still
    // heard.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"),
        this, SLOT(settingChanged(QDBusMessage)));
    // Asked without waiting: the first frame does not wait for the bus.
    connect(read(QStringLiteral("ReadOne")), &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* watcher) {
        // The watcher is emitting the signal handled here, so it is freed later by the event loop,
        // not deleted on the spot.
        watcher->deleteLater();
        QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (!reply.isError()) {
            apply(reply.value().variant());
            return;
        }
        // A portal before version 2 knows only Read.
        connect(read(QStringLiteral("Read")), &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* older) {
            older->deleteLater();
            QDBusPendingReply<QDBusVariant> answer = *older;
            if (!answer.isError())
                apply(answer.value().variant());
        });
    });
}

QDBusPendingCallWatcher* QtColorScheme::read(const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, method);
    call << appearance << colorSchemeKey;
    return new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
}

QtColorScheme::~QtColorScheme()
{
    QDBusConnection::sessionBus().disconnect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"),
        this, SLOT(settingChanged(QDBusMessage)));
}

std::optional<ColorScheme> QtColorScheme::fromPortal(const QVariant& value)
{
    bool ok = false;
    // Text that is no number clears ok and 3 is over the limit, so both give nothing and apply
    // then stays silent.
    const uint number = unwrapped(value).toUInt(&ok);
    if (!ok || number > 2)
        return std::nullopt;
    return number == 1 ? ColorScheme::Dark : ColorScheme::Light;
}

void QtColorScheme::show(ColorScheme scheme)
{
    // A scheme already in use costs no repaint.
    if (Style::scheme() == scheme)
        return;
    Style::setScheme(scheme);
    RunLoop::main().setNeedsDisplay();
}

void QtColorScheme::settingChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    // The signal carries a namespace, a key and the value, and it comes for other settings too;
    // those are dropped here.
    if (arguments.size() == 3 && arguments[0].toString() == appearance && arguments[1].toString() == colorSchemeKey)
        apply(arguments[2]);
}

void QtColorScheme::apply(const QVariant& value)
{
    if (auto scheme = fromPortal(value); scheme && m_changed)
        m_changed(*scheme);
}

}
