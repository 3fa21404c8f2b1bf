// The notifier against a notification server of our own on a private session bus.
#include "ui/qt/QtDesktopNotifier.h"
#include "app/TemporaryDirectory.h"
#include "ui/qt/QtTestSupport.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

// The server answers on a thread of its own: the notifier waits for Notify's answer.
class FakeNotificationServer : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        std::lock_guard lock(mutex);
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
    std::vector<QVariantList> received()
    {
        std::lock_guard lock(mutex);
        return notifications;
    }
    std::mutex mutex;
    QStringList capabilities { QStringLiteral("body") };
    std::vector<QVariantList> notifications;
};

class ServerThread : public QThread {
public:
    explicit ServerThread(QString address)
        : m_address(std::move(address))
    {
        fake.moveToThread(this);
    }
    FakeNotificationServer fake;
    std::atomic<bool> registered { false };

protected:
    void run() override
    {
        {
            auto server = QDBusConnection::connectToBus(m_address, QStringLiteral("fake-server"));
            registered = server.registerService(QStringLiteral("org.freedesktop.Notifications"))
                && server.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &fake);
            exec();
            server.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
            server.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-server"));
    }

private:
    QString m_address;
};

class QtDesktopNotificationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::host();
        address = test::startPrivateSessionBus();
    }
    static void TearDownTestSuite()
    {
        test::stopPrivateSessionBus();
    }

    void SetUp() override
    {
        if (address.isEmpty())
            GTEST_SKIP() << "no dbus-daemon to run a private session bus";
        m_server = std::make_unique<ServerThread>(address);
        m_server->start();
        ASSERT_TRUE(test::waitUntil([&] { return m_server->registered.load(); }));
        m_folder = tamril::test::makeTemporaryFolder("tamril-qt-dbus");
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_folder / "0.wav") << "not really a sound";
    }
    void TearDown() override
    {
        if (m_server) {
            m_server->quit();
            m_server->wait();
        }
        std::filesystem::remove_all(m_folder);
    }

    static inline QString address;
    std::unique_ptr<ServerThread> m_server;
    std::filesystem::path m_folder;
};

TEST_F(QtDesktopNotificationsTest, NotifyCarriesTheTextsIconAndSound)
{
    QtDesktopNotifier notifier(m_folder);
    EXPECT_TRUE(notifier.show({ .fireDate = 0, .timeZone = "Asia/Tehran", .alertBody = "اذان ظهر به افق تهران",
        .alertAction = "Ok", .soundName = "0.wav", .userInfo = {} }));
    const auto received = m_server->fake.received();
    ASSERT_EQ(received.size(), 1u) << "shown means the server has it";
    const QVariantList& arguments = received.front();
    ASSERT_EQ(arguments.size(), 8);
    EXPECT_EQ(arguments[0].toString(), QStringLiteral("tamril")); // application
    EXPECT_EQ(arguments[1].toUInt(), 0u); // replaces none
    EXPECT_EQ(arguments[2].toString(), QStringLiteral("tamril")); // icon
    EXPECT_EQ(arguments[3].toString(), QStringLiteral("تمریل")) << "the program's name, not the button's «Ok»";
    EXPECT_EQ(arguments[4].toString(), QStringLiteral("اذان ظهر به افق تهران"));
    EXPECT_EQ(arguments[5].toStringList().value(0), QStringLiteral("default")) << "clicking it opens the window";
    const QVariantMap hints = qdbus_cast<QVariantMap>(arguments[6]);
    EXPECT_EQ(hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("tamril"));
    EXPECT_EQ(hints.value(QStringLiteral("category")).toString(), QStringLiteral("x-tamril.reminder"));
    EXPECT_EQ(hints.value(QStringLiteral("urgency")).value<uchar>(), 1);
    EXPECT_EQ(hints.value(QStringLiteral("sound-file")).toString(), QString::fromStdString((m_folder / "0.wav").string()));
    EXPECT_TRUE(hints.value(QStringLiteral("suppress-sound")).toBool()) << "the sound is ours; the server must not add its own";
}

// The server draws the text, so it gets the digits in the Persian shapes the window shows.
TEST_F(QtDesktopNotificationsTest, TheBodysDigitsGoInTheirPersianShapes)
{
    QtDesktopNotifier notifier(m_folder);
    EXPECT_TRUE(notifier.show({ .fireDate = 0, .timeZone = "Asia/Tehran", .alertBody = "تا اذان صبح تنها ١٥ دقیفه زمان باقیست",
        .alertAction = "Ok", .soundName = "1.wav", .userInfo = {} }));
    const auto received = m_server->fake.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.front()[4].toString(), QString::fromUtf8("تا اذان صبح تنها ۱۵ دقیفه زمان باقیست"));
}

TEST_F(QtDesktopNotificationsTest, ServerThatPlaysSoundsIsLeftToPlayIt)
{
    {
        std::lock_guard lock(m_server->fake.mutex);
        m_server->fake.capabilities << QStringLiteral("sound");
    }
    QtDesktopNotifier notifier(m_folder);
    LocalNotification notification { .fireDate = 0, .timeZone = "Asia/Tehran", .alertBody = "افطار",
        .alertAction = "Ok", .soundName = "0.wav", .userInfo = {} };
    EXPECT_TRUE(notifier.show(notification));
    EXPECT_TRUE(notifier.show(notification));
    const auto received = m_server->fake.received();
    ASSERT_EQ(received.size(), 2u);
    const QVariantList& arguments = received.back();
    EXPECT_EQ(arguments[3].toString(), QStringLiteral("تمریل"));
    const QVariantMap hints = qdbus_cast<QVariantMap>(arguments[6]);
    EXPECT_TRUE(hints.contains(QStringLiteral("sound-file")));
    EXPECT_FALSE(hints.value(QStringLiteral("suppress-sound")).toBool());
}

// Without a server nothing is shown, and the notifier says when one comes onto the bus.
TEST_F(QtDesktopNotificationsTest, NoServerIsNotShownAndTheServersComingIsTold)
{
    m_server->quit();
    m_server->wait();
    QtDesktopNotifier notifier(m_folder);
    int appeared = 0;
    QObject::connect(&notifier, &QtDesktopNotifier::serverAppeared, [&] { ++appeared; });
    const LocalNotification notification { .fireDate = 0, .timeZone = "Asia/Tehran", .alertBody = "اذان صبح",
        .alertAction = "Ok", .soundName = "0.wav", .userInfo = {} };
    EXPECT_FALSE(notifier.show(notification));

    m_server = std::make_unique<ServerThread>(address);
    m_server->start();
    ASSERT_TRUE(test::waitUntil([&] { return appeared == 1; }));
    EXPECT_TRUE(notifier.show(notification));
    EXPECT_EQ(m_server->fake.received().size(), 1u);
}

}
