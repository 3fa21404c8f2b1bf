// The location service through a GeoClue2 of our own on a private bus: a fix, access refused,
// no service, and a service that never finds one.
#include "ui/qt/QtGeoClue.h"
#include "ui/qt/QtTestSupport.h"

#include <QDBusConnectionInterface>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

// Long enough for a loaded machine: the answer is waited for, not timed.
constexpr int answerWaitMs = 30'000;

class QtGeoClueTest : public test::PrivateBusTest {
protected:
    static void TearDownTestSuite()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("geoclue-test"));
        PrivateBusTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        if (address.isEmpty())
            GTEST_SKIP() << "no dbus-daemon to run a private bus";
    }
    void TearDown() override { stopService(); }
    void stopService()
    {
        if (!service)
            return;
        service->kill();
        service->waitForFinished(answerWaitMs);
        service.reset();
        // The next service takes the name only once the bus has let this one's go.
        test::waitUntil([] { return !connection().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.GeoClue2")); },
            answerWaitMs);
    }

    static QDBusConnection connection() { return QDBusConnection::connectToBus(address, QStringLiteral("geoclue-test")); }

    bool startService(const QStringList& mode)
    {
        service = std::make_unique<QProcess>();
        service->start(QStringLiteral("/usr/bin/python3"),
            QStringList { QStringLiteral(TAMRIL_TEST_SOURCE_DIR "/tests/ui/qt/geoclue_server.py"), address } + mode);
        return service->waitForStarted(answerWaitMs) && service->waitForReadyRead(answerWaitMs)
            && service->readLine().trimmed() == "ready";
    }
    struct Answer {
        bool came { false };
        std::optional<LocationFix> fix;
        LocationProvider::Failure failure { LocationProvider::Failure::None };
        std::string detail;
    };
    static Answer ask(QtGeoClue& geoclue)
    {
        Answer answer;
        geoclue.locate([&answer](std::optional<LocationFix> fix, LocationProvider::Failure failure, std::string detail) {
            answer = { true, fix, failure, std::move(detail) };
        });
        test::waitUntil([&] { return answer.came; }, answerWaitMs);
        return answer;
    }

    std::unique_ptr<QProcess> service;
};

TEST_F(QtGeoClueTest, WithoutTheServiceTheAnswerSaysSo)
{
    QtGeoClue geoclue(connection());
    auto answer = ask(geoclue);
    ASSERT_TRUE(answer.came);
    EXPECT_FALSE(answer.fix);
    EXPECT_EQ(answer.failure, LocationProvider::Failure::NoService) << answer.detail;
}

TEST_F(QtGeoClueTest, AFixComesBackAndTheClientIsNamedAndStopped)
{
    ASSERT_TRUE(startService({ QStringLiteral("fix"), QStringLiteral("43.70011"), QStringLiteral("-79.4163") }));
    QtGeoClue geoclue(connection());
    auto answer = ask(geoclue);
    ASSERT_TRUE(answer.came);
    ASSERT_TRUE(answer.fix) << answer.detail;
    EXPECT_DOUBLE_EQ(answer.fix->latitude, 43.70011);
    EXPECT_DOUBLE_EQ(answer.fix->longitude, -79.4163);
    EXPECT_EQ(answer.failure, LocationProvider::Failure::None);
    // The desktop file's name and a city's accuracy before Start; stopped once the fix came.
    QString log;
    test::waitUntil([&] {
        log += QString::fromUtf8(service->readAll());
        return log.contains(QStringLiteral("Stop"));
    }, answerWaitMs);
    EXPECT_TRUE(log.contains(QStringLiteral("Set DesktopId tamril"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Set RequestedAccuracyLevel 4"))) << log.toStdString();
    EXPECT_LT(log.indexOf(QStringLiteral("Set DesktopId")), log.indexOf(QStringLiteral("Start")));
    EXPECT_TRUE(log.contains(QStringLiteral("Stop")));
}

// A refusal, and a service that never finds a fix: given up on at the bound, which is the
// test's, however fast or slow the machine, since nothing else could answer.
TEST_F(QtGeoClueTest, RefusalAndNoFixWithinTheBoundAreSaidAsSuch)
{
    struct Case {
        const char* mode;
        int boundMs;
        LocationProvider::Failure failure;
    };
    const Case cases[] = {
        { "refuse", QtGeoClue::defaultBoundMs, LocationProvider::Failure::Refused },
        { "silent", 300, LocationProvider::Failure::TimedOut },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(startService({ QString::fromLatin1(c.mode) }));
        QtGeoClue geoclue(connection(), c.boundMs);
        auto answer = ask(geoclue);
        ASSERT_TRUE(answer.came);
        EXPECT_FALSE(answer.fix);
        EXPECT_EQ(answer.failure, c.failure) << answer.detail;
        stopService();
    }
}

}
