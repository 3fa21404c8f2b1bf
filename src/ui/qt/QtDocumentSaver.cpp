/*
 * Runs the portal's file dialogs without blocking. Both choosers turn their request into
 * FileChooser options and hand them to ask, which makes a PortalRequest, has it listen on the
 * expected path and only then sends the call. The outcome reaches the request through response or
 * fail, and both end in finish, which calls the callback once and schedules the request's
 * deletion. The PDF side stands apart and only calls the given printer.
 */
#include "ui/qt/QtDocumentSaver.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QUrl>

#include <memory>

namespace {

// The portal's a(sa(us)): a filter's name and its patterns, 0 for a glob, 1 for a MIME type.
struct Filter {
    QString name;
    QList<QPair<uint, QString>> patterns;
};
using Filters = QList<Filter>;

}

// Q_DECLARE_METATYPE has to stand at global scope, so the unnamed namespace is closed for it and
// opened again below.
Q_DECLARE_METATYPE(Filter)
Q_DECLARE_METATYPE(Filters)

namespace {

// The nesting of the begin and end calls produces the signature (sa(us)); Qt's own list support
// adds the outer array for Filters.
QDBusArgument& operator<<(QDBusArgument& argument, const Filter& filter)
{
    argument.beginStructure();
    argument << filter.name;
    // The element type is given up front so that an empty pattern list still has a signature.
    argument.beginArray(qMetaTypeId<QPair<uint, QString>>());
    for (const auto& [kind, pattern] : filter.patterns) {
        argument.beginStructure();
        argument << kind << pattern;
        argument.endStructure();
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

// Registering the type with Qt D-Bus needs this reader beside the writer, and it must take the
// fields in the order they were written.
const QDBusArgument& operator>>(const QDBusArgument& argument, Filter& filter)
{
    argument.beginStructure();
    argument >> filter.name;
    argument.beginArray();
    // Patterns are appended below, so whatever the target held before has to go first.
    filter.patterns.clear();
    while (!argument.atEnd()) {
        QPair<uint, QString> pattern;
        argument.beginStructure();
        argument >> pattern.first >> pattern.second;
        argument.endStructure();
        filter.patterns.push_back(pattern);
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

std::string dialogName(const QString& method)
{
    return method == QStringLiteral("SaveFile") ? "save dialog" : "open dialog";
}

// One question to the portal: it answers by a Response signal on the request's own path.
class PortalRequest final : public QObject {
    Q_OBJECT
public:
    explicit PortalRequest(tamril::ui::DocumentSaver::Chosen chosen)
        : m_chosen(std::move(chosen))
    {
    }
    // Called with the predicted path and again with the one the portal returns. When they are
    // equal the first subscription stands; otherwise the old one is dropped, so that one path is
    // followed at a time.
    bool listen(const QString& path)
    {
        if (path == m_path)
            return true;
        auto bus = QDBusConnection::sessionBus();
        if (!m_path.isEmpty())
            bus.disconnect(portalService, m_path, requestInterface, QStringLiteral("Response"), this,
                SLOT(response(uint, QVariantMap)));
        m_path = path;
        return bus.connect(portalService, m_path, requestInterface, QStringLiteral("Response"), this,
            SLOT(response(uint, QVariantMap)));
    }
    void fail(const std::string& error) { finish(std::nullopt, error); }

public slots:
    void response(uint code, const QVariantMap& results)
    {
        auto file = tamril::ui::qt::QtDocumentSaver::chosenFile(code, results);
        if (file)
            finish(std::move(file).value(), {});
        else
            fail(file.error().message);
    }

private:
    void finish(std::optional<std::filesystem::path> file, const std::string& error)
    {
        // An empty callback means the question is already answered, so a late Response or error
        // changes nothing.
        if (!m_chosen)
            return;
        auto chosen = std::move(m_chosen);
        // A moved-from std::function need not be empty, so it is cleared explicitly for the check
        // above, before the callback runs.
        m_chosen = nullptr;
        if (!m_path.isEmpty())
            QDBusConnection::sessionBus().disconnect(portalService, m_path, requestInterface,
                QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
        // Deferred, because finish can be running inside this object's own slot.
        deleteLater();
        chosen(std::move(file), error);
    }

    tamril::ui::DocumentSaver::Chosen m_chosen;
    QString m_path;
};

}

namespace tamril::ui::qt {

QtDocumentSaver::QtDocumentSaver(PdfPrinter printer)
    : m_printer(std::move(printer))
{
    // Without these registrations the filters in the options could not be written to the bus.
    qDBusRegisterMetaType<QPair<uint, QString>>();
    qDBusRegisterMetaType<Filter>();
    qDBusRegisterMetaType<Filters>();
}

std::optional<std::string> QtDocumentSaver::pdf(const View& page, const std::string& title)
{
    return m_printer ? m_printer(page, title) : std::nullopt;
}

Result<std::optional<std::filesystem::path>> QtDocumentSaver::chosenFile(uint response, const QVariantMap& results)
{
    // Cancelling is a success without a file: the callback gets nullopt and an empty error, where
    // a failure gives nullopt with a text.
    if (response == 1)
        return std::optional<std::filesystem::path> {};
    if (response != 0)
        return Error { 0, "the file dialog failed" };
    const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
    const QUrl url = uris.isEmpty() ? QUrl() : QUrl(uris.front());
    if (!url.isLocalFile())
        return Error { 0, "the file dialog gave no local file: " + url.toString().toStdString() };
    return std::optional(std::filesystem::path(url.toLocalFile().toStdString()));
}

void QtDocumentSaver::chooseFile(const SaveRequest& request, Chosen chosen)
{
    QVariantMap options;
    options.insert(QStringLiteral("current_name"), QString::fromStdString(request.suggestedName));
    // One filter with both kinds: a file fits if either the glob or the MIME type matches.
    Filter filter { QString::fromStdString(request.filterName),
        { { 0u, QString::fromStdString(request.pattern) }, { 1u, QString::fromStdString(request.mimeType) } } };
    options.insert(QStringLiteral("filters"), QVariant::fromValue(Filters { filter }));
    options.insert(QStringLiteral("current_filter"), QVariant::fromValue(filter));
    ask(QStringLiteral("SaveFile"), request.title, options, std::move(chosen));
}

void QtDocumentSaver::chooseFileToOpen(const OpenRequest& request, Chosen chosen)
{
    Filter filter { QString::fromStdString(request.filterName), {} };
    for (const auto& pattern : request.patterns)
        filter.patterns.push_back({ 0u, QString::fromStdString(pattern) });
    for (const auto& type : request.mimeTypes)
        filter.patterns.push_back({ 1u, QString::fromStdString(type) });
    QVariantMap options;
    options.insert(QStringLiteral("filters"), QVariant::fromValue(Filters { filter }));
    options.insert(QStringLiteral("current_filter"), QVariant::fromValue(filter));
    ask(QStringLiteral("OpenFile"), request.title, options, std::move(chosen));
}

void QtDocumentSaver::ask(const QString& method, const std::string& title, QVariantMap options, Chosen chosen)
{
    // The request has no parent and lives until finish deletes it, so an answer can arrive even
    // after this saver is gone.
    auto* pending = new PortalRequest(std::move(chosen));
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Here the callback runs before ask returns; with a bus it comes later, from the event
        // loop.
        pending->fail("there is no session bus for the desktop's " + dialogName(method));
        return;
    }
    // The request's path is known before the call, so that no answer can come before we listen:
    // the portal makes it of our name on the bus and the token.
    const QString token = QStringLiteral("tamril%1").arg(++m_requests);
    // A bus name ":1.42" loses its colon and becomes "1_42", so the first request's path ends in
    // "/request/1_42/tamril1".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    pending->listen(portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token);

    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("modal"), true);
    auto call = QDBusMessage::createMethodCall(portalService, portalPath, QStringLiteral("org.freedesktop.portal.FileChooser"), method);
    // The empty first argument names no parent window for the dialog.
    call << QString() << QString::fromStdString(title) << options;
    // The watcher is the request's child and the request is the handler's context, so once the
    // request is deleted the handler cannot run on it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), pending);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, pending, [pending, watcher, method] {
        QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        watcher->deleteLater();
        if (reply.isError()) {
            pending->fail("the desktop offers no " + dialogName(method) + " (xdg-desktop-portal): "
                + reply.error().message().toStdString());
            return;
        }
        // An older portal may choose a path of its own.
        pending->listen(reply.value().path());
    });
}

}

#include "QtDocumentSaver.moc"
