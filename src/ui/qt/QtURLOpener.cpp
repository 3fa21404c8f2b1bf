/*
 * Checks an address, then hands it to the desktop: by an asynchronous portal call where the
 * portal's service is on the bus, else by starting xdg-open. A portal error that arrives later
 * takes the same xdg-open path from the reply handler.
 */
#include "ui/qt/QtURLOpener.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantMap>
#include <cstdio>

namespace tamril::ui::qt {

namespace {

const QString portalName = QStringLiteral("org.freedesktop.portal.Desktop");

bool openWithXdgOpen(const QString& url)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty()) {
        std::fprintf(stderr, "tamril: no OpenURI portal and no xdg-open to open %s\n", url.toUtf8().constData());
        return false;
    }
    return QProcess::startDetached(program, { url });
}

}

// The parser is tolerant, so the scheme and the parts are checked after it: "mailto:" with nothing
// behind it and "https:" without a host are both refused, as is an address without a scheme.
bool QtURLOpener::isOpenable(const std::string& address)
{
    const QUrl url(QString::fromStdString(address), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid())
        return false;
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    // A web address names its host.
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool QtURLOpener::open(const std::string& address, const QDBusConnection& bus)
{
    if (!isOpenable(address))
        return false;
    // Fully encoded, so that a space, for example, travels as %20.
    const QString url = QUrl(QString::fromStdString(address), QUrl::TolerantMode).toString(QUrl::FullyEncoded);
    // A disconnected bus has no interface to ask, hence the order of these tests.
    const bool portal = bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(portalName).value();
    if (!portal)
        return openWithXdgOpen(url);
    QDBusMessage call = QDBusMessage::createMethodCall(portalName, QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.OpenURI"), QStringLiteral("OpenURI"));
    call << QString() << url << QVariantMap();
    // A portal that refuses (or is gone by now) leaves xdg-open to try.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection(bus).asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher, url] {
        // The watcher has no parent and frees itself once the reply is in.
        watcher->deleteLater();
        if (watcher->isError()) {
            std::fprintf(stderr, "tamril: the OpenURI portal did not open %s: %s\n", url.toUtf8().constData(),
                watcher->error().message().toUtf8().constData());
            openWithXdgOpen(url);
        }
    });
    // True here means that the call was sent; its outcome is known only later, in the handler
    // above.
    return true;
}

}
