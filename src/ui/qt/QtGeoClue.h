#pragma once

#include "ui/platform/LocationProvider.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QObject>
#include <QTimer>

#include <optional>
#include <vector>

namespace tamril::ui::qt {

// The desktop's location service, GeoClue2, over D-Bus (the system bus unless told another): a
// client of the manager, named by the program's desktop file, asked for a city's accuracy, started
// and stopped again at its first fix. No fix within the bound is an answer too.
class QtGeoClue final : public QObject, public LocationProvider {
    Q_OBJECT
public:
    static constexpr int defaultBoundMs = 10'000;
    static constexpr const char* desktopId = "tamril";

    // No bus given: the system bus, connected to at the first question, not at start.
    explicit QtGeoClue(std::optional<QDBusConnection> bus = std::nullopt, int boundMs = defaultBoundMs);
    ~QtGeoClue() override;

    void locate(Answer answer) override;

private slots:
    void locationUpdated(const QDBusObjectPath& oldLocation, const QDBusObjectPath& newLocation);

private:
    void askForClient();
    void setProperty(const QString& name, const QVariant& value, std::function<void()> then);
    void start();
    void failWith(const QDBusError& error, const char* step);
    void finish(std::optional<LocationFix> fix, Failure failure, std::string detail);

    std::optional<QDBusConnection> m_bus;
    int m_boundMs { defaultBoundMs };
    QTimer m_bound;
    QString m_client;
    bool m_listening { false };
    std::vector<Answer> m_waiting;
};

}
