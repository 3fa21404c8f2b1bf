// The notifier against a notification server of our own on a private session bus.
#include "ui/qt/QtDesktopNotifier.h"
#include "ui/qt/QtTestSupport.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

class FakeNotificationServer : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QLatin1String("GetCapabilities")) {
            connection.send(message.createReply(QVariant(capabilities)));
            return true;
        }
        if (message.member() == QLatin1String("Notify")) {
            notifications.push_back(message.arguments());
            connection.send(message.createReply(QVariant::fromValue(static_cast<uint>(notifications.size()))));
            return true;
        }
        return false;
    }
    QStringList capabilities { QStringLiteral("body") };
    std::vector<QVariantList> notifications;
};

class QtDesktopNotificationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::host();
        bus = new QProcess;
        bus->start(QStringLiteral("dbus-daemon"), { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        if (!bus->waitForStarted(5000) || !bus->waitForReadyRead(5000))
            return;
        address = QString::fromUtf8(bus->readLine()).trimmed();
        // Before anything asks for the session bus, which Qt connects to once.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }
    static void TearDownTestSuite()
    {
        if (bus) {
            bus->kill();
            bus->waitForFinished(5000);
        }
        delete bus;
        bus = nullptr;
    }

    void SetUp() override
    {
        if (address.isEmpty())
            GTEST_SKIP() << "no dbus-daemon to run a private session bus";
        m_server = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("fake-server")));
        ASSERT_TRUE(m_server->isConnected());
        ASSERT_TRUE(m_server->registerService(QStringLiteral("org.freedesktop.Notifications")));
        ASSERT_TRUE(m_server->registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &m_fake));
        m_folder = std::filesystem::temp_directory_path() / ("tamril-qt-dbus-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_folder / "0.wav") << "not really a sound";
    }
    void TearDown() override
    {
        if (m_server) {
            m_server->unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
            m_server->unregisterService(QStringLiteral("org.freedesktop.Notifications"));
            QDBusConnection::disconnectFromBus(QStringLiteral("fake-server"));
        }
        std::filesystem::remove_all(m_folder);
    }

    static inline QProcess* bus { nullptr };
    static inline QString address;
    FakeNotificationServer m_fake;
    std::unique_ptr<QDBusConnection> m_server;
    std::filesystem::path m_folder;
};

TEST_F(QtDesktopNotificationsTest, NotifyCarriesTheTextsIconAndSound)
{
    QtDesktopNotifier notifier(m_folder);
    notifier.show({ .fireDate = 0, .timeZone = "Asia/Tehran", .alertBody = "اذان ظهر به افق تهران",
        .alertAction = "", .soundName = "0.wav", .userInfo = {} });
    ASSERT_TRUE(test::waitUntil([&] { return !m_fake.notifications.empty(); }));
    const QVariantList& arguments = m_fake.notifications.front();
    ASSERT_EQ(arguments.size(), 8);
    EXPECT_EQ(arguments[0].toString(), QStringLiteral("tamril")); // application
    EXPECT_EQ(arguments[1].toUInt(), 0u); // replaces none
    EXPECT_EQ(arguments[2].toString(), QStringLiteral("tamril")); // icon
    EXPECT_EQ(arguments[3].toString(), QStringLiteral("تمریل"));
    EXPECT_EQ(arguments[4].toString(), QStringLiteral("اذان ظهر به افق تهران"));
    const QVariantMap hints = qdbus_cast<QVariantMap>(arguments[6]);
    EXPECT_EQ(hints.value(QStringLiteral("sound-file")).toString(), QString::fromStdString((m_folder / "0.wav").string()));
    EXPECT_TRUE(hints.value(QStringLiteral("suppress-sound")).toBool()) << "the sound is ours; the server must not add its own";
}

TEST_F(QtDesktopNotificationsTest, ServerThatPlaysSoundsIsLeftToPlayIt)
{
    m_fake.capabilities << QStringLiteral("sound");
    QtDesktopNotifier notifier(m_folder);
    LocalNotification notification { .fireDate = 0, .timeZone = "Asia/Tehran", .alertBody = "افطار",
        .alertAction = "نمایش", .soundName = "0.wav", .userInfo = {} };
    notifier.show(notification);
    ASSERT_TRUE(test::waitUntil([&] { return m_fake.notifications.size() == 1; }));
    notifier.show(notification);
    ASSERT_TRUE(test::waitUntil([&] { return m_fake.notifications.size() == 2; }));
    const QVariantList& arguments = m_fake.notifications.back();
    EXPECT_EQ(arguments[3].toString(), QStringLiteral("نمایش"));
    const QVariantMap hints = qdbus_cast<QVariantMap>(arguments[6]);
    EXPECT_TRUE(hints.contains(QStringLiteral("sound-file")));
    EXPECT_FALSE(hints.value(QStringLiteral("suppress-sound")).toBool());
}

}
