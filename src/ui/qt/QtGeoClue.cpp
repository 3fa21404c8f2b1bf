/*
 * Asks the desktop's location service for one fix through a chain of asynchronous D-Bus calls,
 * each started from the reply to the one before: get a client, set its two properties, listen and
 * start, then read the location that the signal names. A non-empty m_waiting means a search is
 * under way, and the reply handlers return early when it is empty. Success, error and timeout all
 * end in finish(), which stops the timer and the client before it hands out the answers.
 */
#include "ui/qt/QtGeoClue.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace tamril::ui::qt {

namespace {

const QString service = QStringLiteral("org.freedesktop.GeoClue2");
const QString managerPath = QStringLiteral("/org/freedesktop/GeoClue2/Manager");
const QString managerInterface = QStringLiteral("org.freedesktop.GeoClue2.Manager");
const QString clientInterface = QStringLiteral("org.freedesktop.GeoClue2.Client");
const QString locationInterface = QStringLiteral("org.freedesktop.GeoClue2.Location");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// GeoClue's GClueAccuracyLevel: a city's, enough to offer the places nearby.
constexpr uint cityAccuracy = 4;

// Calls `then` with the reply once it comes, on the main loop.
void whenAnswered(const QDBusPendingCall& call, QObject* context, std::function<void(const QDBusMessage&)> then)
{
    // The context owns the watcher, so a reply still pending when the context is destroyed calls
    // nothing.
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
        [then = std::move(then)](QDBusPendingCallWatcher* self) {
            // Deleted later because this runs inside the watcher's own signal, and its reply is
            // still read below.
            self->deleteLater();
            then(self->reply());
        });
}

}

QtGeoClue::QtGeoClue(std::optional<QDBusConnection> bus, int boundMs)
    : m_bus(std::move(bus))
    , m_boundMs(boundMs)
{
    m_bound.setSingleShot(true);
    connect(&m_bound, &QTimer::timeout, this, [this] {
        finish(std::nullopt, Failure::TimedOut, "no fix within " + std::to_string(m_boundMs) + " ms");
    });
}

QtGeoClue::~QtGeoClue()
{
    // Emptied first, so that finish() only stops the client and the signal, and no callback runs
    // during destruction.
    m_waiting.clear();
    finish(std::nullopt, Failure::Failed, "");
}

void QtGeoClue::locate(Answer answer)
{
    m_waiting.push_back(std::move(answer));
    // Later callers join the running search and share its result and its time limit: with a bound
    // of 10 s, one who asks after 3 s waits at most 7 s more.
    if (m_waiting.size() > 1)
        return;
    if (!m_bus)
        m_bus = QDBusConnection::systemBus();
    if (!m_bus->isConnected()) {
        // Answered later, as every answer is.
        QTimer::singleShot(0, this, [this] {
            finish(std::nullopt, Failure::NoService, "no bus: " + m_bus->lastError().message().toStdString());
        });
        return;
    }
    m_bound.start(m_boundMs);
    askForClient();
}

void QtGeoClue::askForClient()
{
    auto call = QDBusMessage::createMethodCall(service, managerPath, managerInterface, QStringLiteral("GetClient"));
    whenAnswered(m_bus->asyncCall(call), this, [this](const QDBusMessage& reply) {
        if (m_waiting.empty())
            return;
        // A reply without arguments is refused too, since constFirst() below needs one.
        if (reply.type() == QDBusMessage::ErrorMessage || reply.arguments().isEmpty())
            return failWith(QDBusError(reply), "GetClient");
        m_client = qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
        // Each property waits for the reply to the one before, and start() for both, because
        // GeoClue checks the desktop id when the client starts.
        setProperty(QStringLiteral("DesktopId"), QString::fromLatin1(desktopId), [this] {
            setProperty(QStringLiteral("RequestedAccuracyLevel"), cityAccuracy, [this] { start(); });
        });
    });
}

void QtGeoClue::setProperty(const QString& name, const QVariant& value, std::function<void()> then)
{
    auto call = QDBusMessage::createMethodCall(service, m_client, propertiesInterface, QStringLiteral("Set"));
    // Set takes its value as a D-Bus variant; without the QDBusVariant wrapper the bare string or
    // number would be sent and the signature would not match.
    call << clientInterface << name << QVariant::fromValue(QDBusVariant(value));
    whenAnswered(m_bus->asyncCall(call), this, [this, then = std::move(then)](const QDBusMessage& reply) {
        if (m_waiting.empty())
            return;
        if (reply.type() == QDBusMessage::ErrorMessage)
            return failWith(QDBusError(reply), "setting the client");
        then();
    });
}

void QtGeoClue::start()
{
    // Before Start, so that a fix it sends at once is heard.
    m_listening = m_bus->connect(service, m_client, clientInterface, QStringLiteral("LocationUpdated"), this,
        SLOT(locationUpdated(QDBusObjectPath, QDBusObjectPath)));
    auto call = QDBusMessage::createMethodCall(service, m_client, clientInterface, QStringLiteral("Start"));
    // Success needs no action here: the fix comes by the signal, or the timer ends the wait.
    whenAnswered(m_bus->asyncCall(call), this, [this](const QDBusMessage& reply) {
        if (m_waiting.empty())
            return;
        if (reply.type() == QDBusMessage::ErrorMessage)
            return failWith(QDBusError(reply), "Start");
    });
}

void QtGeoClue::locationUpdated(const QDBusObjectPath&, const QDBusObjectPath& newLocation)
{
    if (m_waiting.empty())
        return;
    auto call = QDBusMessage::createMethodCall(service, newLocation.path(), propertiesInterface, QStringLiteral("GetAll"));
    call << locationInterface;
    whenAnswered(m_bus->asyncCall(call), this, [this](const QDBusMessage& reply) {
        if (m_waiting.empty())
            return;
        if (reply.type() == QDBusMessage::ErrorMessage || reply.arguments().isEmpty())
            return failWith(QDBusError(reply), "reading the location");
        // The a{sv} map arrives as a still packed QDBusArgument, which qdbus_cast unpacks.
        const QVariantMap values = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
        bool latitudeRead = false;
        bool longitudeRead = false;
        LocationFix fix;
        fix.latitude = values.value(QStringLiteral("Latitude")).toDouble(&latitudeRead);
        fix.longitude = values.value(QStringLiteral("Longitude")).toDouble(&longitudeRead);
        fix.accuracy = values.value(QStringLiteral("Accuracy")).toDouble();
        // A missing coordinate fails its read flag instead of passing as 0, a real place on the
        // equator or the prime meridian. A missing accuracy does pass, as 0.
        if (!latitudeRead || !longitudeRead || fix.latitude < -90 || fix.latitude > 90 || fix.longitude < -180
            || fix.longitude > 180)
            return finish(std::nullopt, Failure::Failed, "the location service gave no coordinates");
        finish(fix, Failure::None, "");
    });
}

void QtGeoClue::failWith(const QDBusError& error, const char* step)
{
    Failure failure = Failure::Failed;
    // NameHasNoOwner is compared by name because QDBusError has no type for it. A reply that was
    // no error but lacked its arguments matches neither case and stays Failed.
    if (error.type() == QDBusError::ServiceUnknown || error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        failure = Failure::NoService;
    else if (error.type() == QDBusError::AccessDenied)
        failure = Failure::Refused;
    finish(std::nullopt, failure, std::string(step) + ": " + error.name().toStdString() + " " + error.message().toStdString());
}

void QtGeoClue::finish(std::optional<LocationFix> fix, Failure failure, std::string detail)
{
    m_bound.stop();
    // Needs the client's path, so it must come before m_client is cleared.
    if (m_listening && m_bus)
        m_bus->disconnect(service, m_client, clientInterface, QStringLiteral("LocationUpdated"), this,
            SLOT(locationUpdated(QDBusObjectPath, QDBusObjectPath)));
    m_listening = false;
    // The service stops looking once its client is stopped; nothing waits for that answer.
    if (!m_client.isEmpty() && m_bus && m_bus->isConnected())
        m_bus->asyncCall(QDBusMessage::createMethodCall(service, m_client, clientInterface, QStringLiteral("Stop")));
    m_client.clear();
    // Taken out before the callbacks run: an answer may call locate() again, which then finds an
    // empty list and starts a new search instead of growing the vector being walked.
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto& answer : waiting)
        answer(fix, failure, detail);
}

}
