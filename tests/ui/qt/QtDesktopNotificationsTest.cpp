// The notifier against a notification server of our own on a private session bus.
#include "ui/qt/QtDesktopNotifier.h"
#include "app/TemporaryDirectory.h"
#include "ui/qt/DesktopSoundPlayer.h"
#include "ui/qt/PulseServer.h"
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
    // No introspection data is offered; calls are answered by member name in handleMessage.
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // The lock is needed because this runs on the server's thread while the test reads the
        // list or changes the capabilities from its own.
        std::lock_guard lock(mutex);
        if (message.member() == QLatin1String("GetCapabilities")) {
            connection.send(message.createReply(QVariant(capabilities)));
            return true;
        }
        if (message.member() == QLatin1String("Notify")) {
            notifications.push_back(message.arguments());
            // The id is the list's size after the insertion, so the first notification gets 1 and
            // the second 2. Tests rely on this when they emit signals for 1u or 2u.
            connection.send(message.createReply(QVariant::fromValue(static_cast<uint>(notifications.size()))));
            return true;
        }
        // False tells Qt that the call was not handled here, so the caller gets an error reply.
        return false;
    }
    // Returns a copy made under the lock, so a test can go through it while the server goes on
    // receiving.
    std::vector<QVariantList> received()
    {
        std::lock_guard lock(mutex);
        return notifications;
    }
    std::mutex mutex;
    QStringList capabilities { QStringLiteral("body") };
    std::vector<QVariantList> notifications;
};

// Owns the fake server and the thread it answers on. run() connects to the bus, claims the
// notification service and serves until quit(); a test waits for `registered` before it shows
// anything.
class ServerThread : public QThread {
public:
    explicit ServerThread(QString address)
        : m_address(std::move(address))
    {
        // Without the move, calls would be delivered to the test's thread, which is the one
        // blocked while it waits for Notify's answer.
        fake.moveToThread(this);
    }
    FakeNotificationServer fake;
    std::atomic<bool> registered { false };

protected:
    void run() override
    {
        {
            // The inner block ends this handle's life before disconnectFromBus, which must not be
            // called while a connection object of that name is still in scope.
            auto server = QDBusConnection::connectToBus(m_address, QStringLiteral("fake-server"));
            // Becomes true only if both the service name and the object were registered, so a test
            // that sees it can count on an answer.
            registered = server.registerService(QStringLiteral("org.freedesktop.Notifications"))
                && server.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &fake);
            exec();
            server.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
            server.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        }
        // Frees the connection name, which the next ServerThread uses again.
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-server"));
    }

private:
    QString m_address;
};

// The bus and the sound server are costly to start and are shared by the whole suite. The
// notification server, player and folder are new for each test, so ids start again at 1.
class QtDesktopNotificationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::host();
        bus = new test::PrivateSessionBus;
        address = bus->address();
        pulse = new test::PulseServer;
    }
    static void TearDownTestSuite()
    {
        delete pulse;
        pulse = nullptr;
        delete bus;
        bus = nullptr;
    }

    void SetUp() override
    {
        if (address.isEmpty())
            GTEST_SKIP() << "no dbus-daemon to run a private session bus";
        m_server = std::make_unique<ServerThread>(address);
        m_server->start();
        // Without this wait the first show() could reach the bus before the service has an owner,
        // and fail.
        ASSERT_TRUE(test::waitUntil([&] { return m_server->registered.load(); }));
        m_folder = tamril::test::makeTemporaryFolder("tamril-qt-dbus");
        std::filesystem::create_directories(m_folder);
        // Twenty seconds of 440 Hz: when the stream goes soon after a stop signal, the signal
        // ended it and not the end of the file.
        test::writeTone(m_folder / "0.wav", 440, 20);
        m_player = std::make_unique<DesktopSoundPlayer>(m_folder);
    }
    void TearDown() override
    {
        m_player.reset();
        // TearDown also runs after a skip in SetUp, when no server was made. Otherwise the thread
        // must have finished before it is destroyed, hence quit() and then wait().
        if (m_server) {
            m_server->quit();
            m_server->wait();
        }
        std::filesystem::remove_all(m_folder);
    }

    static inline test::PrivateSessionBus* bus { nullptr };
    void emitSignal(const QString& name, const QVariantList& arguments)
    {
        auto message = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), name);
        message.setArguments(arguments);
        // Looks up the server thread's connection by its name, so the signal comes from the owner
        // of the notification service, as a real server's would. It needs that thread to be
        // running.
        QDBusConnection(QStringLiteral("fake-server")).send(message);
    }

    // The usual call to prayer: its "interruption" entry is what sets it apart from a plain
    // reminder, and tests copy it and change single fields.
    const LocalNotification call { .fireDate = 0, .timeZone = "Asia/Tehran", .alertBody = "اذان صبح به افق تهران",
        .alertAction = "Ok", .soundName = "0.wav", .userInfo = { { "interruption", "alarm" } } };
    static inline QString address;
    static inline test::PulseServer* pulse { nullptr };
    std::unique_ptr<ServerThread> m_server;
    std::unique_ptr<DesktopSoundPlayer> m_player;
    std::filesystem::path m_folder;
};

TEST_F(QtDesktopNotificationsTest, NotifyCarriesTheTextsIconAndSound)
{
    QtDesktopNotifier notifier(m_folder, *m_player);
    EXPECT_TRUE(notifier.show({ .fireDate = 0, .timeZone = "Asia/Tehran", .alertBody = "اذان ظهر به افق تهران",
        .alertAction = "Ok", .soundName = "0.wav", .userInfo = {} }));
    // Read without waiting: show() returns true only after Notify was answered, and the fake
    // stores the arguments before it answers.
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
    // The hints arrive as a still marshalled D-Bus argument, so they need qdbus_cast before they
    // can be read as a map.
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
    QtDesktopNotifier notifier(m_folder, *m_player);
    // The body goes in with U+0661 U+0665 and must come out with U+06F1 U+06F5, the rest
    // unchanged. The folder has no "1.wav", and the notification is shown all the same.
    EXPECT_TRUE(notifier.show({ .fireDate = 0, .timeZone = "Asia/Tehran", .alertBody = "تا اذان صبح تنها ١٥ دقیفه زمان باقیست",
        .alertAction = "Ok", .soundName = "1.wav", .userInfo = {} }));
    const auto received = m_server->fake.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.front()[4].toString(), QString::fromUtf8("تا اذان صبح تنها ۱۵ دقیفه زمان باقیست"));
}

// Some servers say they play sounds and play none: the sound is ours whatever the server says,
// and the notification offers to stop it, as long as it plays.
TEST_F(QtDesktopNotificationsTest, AServerThatSaysItPlaysSoundsStillGetsOurs)
{
    if (!pulse->running())
        GTEST_SKIP() << "no pulseaudio to run a sound server of the test's own";
    {
        // The block releases the lock before show(). Held any longer, it would stop the server
        // thread in handleMessage while the notifier waits for that thread's answer.
        std::lock_guard lock(m_server->fake.mutex);
        m_server->fake.capabilities << QStringLiteral("sound");
    }
    QtDesktopNotifier notifier(m_folder, *m_player);
    ASSERT_TRUE(notifier.show(call));
    const auto received = m_server->fake.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(qdbus_cast<QVariantMap>(received[0][6]).value(QStringLiteral("suppress-sound")).toBool());
    // Actions are a flat list of key and label pairs. The key comes back in ActionInvoked, as
    // "stop-sound" does below; the label is what the user reads.
    EXPECT_EQ(received[0][5].toStringList(),
        (QStringList { QStringLiteral("default"), QStringLiteral("باز کردن"), QStringLiteral("stop-sound"), QStringLiteral("قطع صدا") }));
    ASSERT_TRUE(test::waitUntil([] { return pulse->sinkInputs().find("0.wav") != std::string::npos; }));

    emitSignal(QStringLiteral("ActionInvoked"), { 1u, QStringLiteral("stop-sound") });
    EXPECT_TRUE(test::waitUntil([] { return pulse->sinkInputCount() == 0; }));
}

// A reminder with a file of the user's plays that file: what reaches the sink is its tone, not
// the shipped sound's, at the volume the reminder gives.
TEST_F(QtDesktopNotificationsTest, TheUsersFileIsWhatReachesTheSink)
{
    if (!pulse->running())
        GTEST_SKIP() << "no pulseaudio to run a sound server of the test's own";
    const auto mine = m_folder / "mine" / "اذان.wav";
    std::filesystem::create_directories(mine.parent_path());
    // 660 Hz against the shipped file's 440 Hz, so the recording alone tells which of the two was
    // played.
    test::writeTone(mine, 660, 1);
    LocalNotification reminder = call;
    reminder.soundName = mine.string();
    reminder.userInfo.emplace("shippedSound", "0.wav");
    reminder.userInfo.emplace("volume", "50");
    QtDesktopNotifier notifier(m_folder, *m_player);
    // Recording starts before the notification is shown, so the one-second tone is caught from its
    // beginning.
    pulse->startRecording();
    ASSERT_TRUE(notifier.show(reminder));
    std::string inputs;
    // Keeps the listing that matched, so the volume is checked on the very output that named the
    // file.
    ASSERT_TRUE(test::waitUntil([&] { return (inputs = pulse->sinkInputs()).find("اذان.wav") != std::string::npos; }));
    EXPECT_NE(inputs.find("50%"), std::string::npos) << inputs;
    // The stream is gone once the file has played out, so the recording is stopped after the whole
    // tone.
    ASSERT_TRUE(test::waitUntil([] { return pulse->sinkInputCount() == 0; }));
    const auto recorded = pulse->stopRecording();
    // Half volume does not lower the share, since it scales the tone's power and the total energy
    // alike.
    EXPECT_GT(test::toneShare(recorded, 660), 0.8);
    EXPECT_LT(test::toneShare(recorded, 440), 0.1);
}

// Closing the notification stops its sound; a notification whose sound another's replaced
// stops nothing when it closes.
TEST_F(QtDesktopNotificationsTest, ClosingTheNotificationStopsItsSound)
{
    if (!pulse->running())
        GTEST_SKIP() << "no pulseaudio to run a sound server of the test's own";
    QtDesktopNotifier notifier(m_folder, *m_player);
    ASSERT_TRUE(notifier.show(call));
    // The second notification gets id 2 and its sound takes the place of the first's, so from here
    // on id 1 owns no sound.
    ASSERT_TRUE(notifier.show(call));
    ASSERT_TRUE(test::waitUntil([] { return pulse->sinkInputs().find("0.wav") != std::string::npos; }));
    emitSignal(QStringLiteral("NotificationClosed"), { 1u, 2u });
    emitSignal(QStringLiteral("ActionInvoked"), { 1u, QStringLiteral("stop-sound") });
    // Both signals are in once a later one is: the first notification's have stopped nothing.
    bool opened = false;
    notifier.setOpenWindow([&] { opened = true; });
    // Signals sent over one connection arrive in order, so once this one has set `opened` the two
    // for id 1 have been handled too.
    emitSignal(QStringLiteral("ActionInvoked"), { 2u, QStringLiteral("default") });
    ASSERT_TRUE(test::waitUntil([&] { return opened; }));
    // One stream shows both that the second sound replaced the first and that the signals for id 1
    // left it playing.
    EXPECT_EQ(pulse->sinkInputCount(), 1);

    emitSignal(QStringLiteral("NotificationClosed"), { 2u, 2u });
    EXPECT_TRUE(test::waitUntil([] { return pulse->sinkInputCount() == 0; }));
}

// A call to prayer stays until it is seen, unless the user keeps the server's time for it; a
// warning goes as the server likes.
TEST_F(QtDesktopNotificationsTest, CallsStayUntilSeen)
{
    QtDesktopNotifier notifier(m_folder, *m_player);
    LocalNotification warning = call;
    // Without the "interruption" entry the copy is no longer a call, so it is sent with the
    // server's own expiry.
    warning.userInfo.clear();
    LocalNotification passingCall = call;
    passingCall.userInfo.emplace("expiry", "default");
    ASSERT_TRUE(notifier.show(call));
    ASSERT_TRUE(notifier.show(warning));
    ASSERT_TRUE(notifier.show(passingCall));
    const auto received = m_server->fake.received();
    ASSERT_EQ(received.size(), 3u);
    // Entries are in the order of the show() calls: 0 the call, 1 the warning, 2 the passing call.
    // Argument 7 is the expiry, where 0 means never and -1 leaves it to the server.
    EXPECT_EQ(received[2][7].toInt(), -1) << "the server's default";
    EXPECT_FALSE(qdbus_cast<QVariantMap>(received[2][6]).contains(QStringLiteral("resident")));
    EXPECT_EQ(received[0][7].toInt(), 0) << "no expiry";
    EXPECT_TRUE(qdbus_cast<QVariantMap>(received[0][6]).value(QStringLiteral("resident")).toBool());
    EXPECT_EQ(received[1][7].toInt(), -1) << "the server's default";
    EXPECT_FALSE(qdbus_cast<QVariantMap>(received[1][6]).contains(QStringLiteral("resident")));
}

// Without a server nothing is shown, and the notifier says when one comes onto the bus.
TEST_F(QtDesktopNotificationsTest, NoServerIsNotShownAndTheServersComingIsTold)
{
    m_server->quit();
    // After the wait the service name has been given up, so the notifier below is built with no
    // server on the bus.
    m_server->wait();
    QtDesktopNotifier notifier(m_folder, *m_player);
    int appeared = 0;
    // Connected before the new server starts, so its coming cannot be missed.
    QObject::connect(&notifier, &QtDesktopNotifier::serverAppeared, [&] { ++appeared; });
    const LocalNotification notification { .fireDate = 0, .timeZone = "Asia/Tehran", .alertBody = "اذان صبح",
        .alertAction = "Ok", .soundName = "0.wav", .userInfo = {} };
    EXPECT_FALSE(notifier.show(notification));

    m_server = std::make_unique<ServerThread>(address);
    m_server->start();
    ASSERT_TRUE(test::waitUntil([&] { return appeared == 1; }));
    EXPECT_TRUE(notifier.show(notification));
    // The new server starts with an empty list, so the 1 counts the second show() alone; the
    // failed one was not delivered late.
    EXPECT_EQ(m_server->fake.received().size(), 1u);
}

}
