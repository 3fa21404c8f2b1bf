// The save and open dialogs and the opening of addresses, through a desktop portal of our own
// on a private session bus, and through xdg-open where there is no portal.
#include "ui/qt/QtDocumentSaver.h"
#include "ui/qt/QtTestSupport.h"
#include "ui/qt/QtURLOpener.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

// Long enough for a loaded machine: the answer is waited for, not timed.
constexpr int answerWaitMs = 30'000;

// The bus, the portal and the folder live for the whole suite and not for one test, so the tests
// depend on the order they are written in: the first needs a bus with no portal on it, and once a
// later test has started the portal it stays until the suite ends.
class QtDocumentSaverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::host();
        folder = new QTemporaryDir;
        // Before anything asks for the session bus, which Qt connects to once.
        bus = new test::PrivateSessionBus;
        address = bus->address();
    }
    static void TearDownTestSuite()
    {
        // No portal exists if no test got as far as starting one. It is ended and waited for
        // before its bus goes, and the folder it was given goes last.
        if (portal) {
            portal->kill();
            portal->waitForFinished(answerWaitMs);
            delete portal;
        }
        portal = nullptr;
        delete bus;
        bus = nullptr;
        delete folder;
        folder = nullptr;
    }
    void SetUp() override
    {
        // A skip in SetUp keeps the test's body from running, so no test here has to check the
        // address itself.
        if (address.isEmpty())
            GTEST_SKIP() << "no dbus-daemon to run a private session bus";
    }
    static bool startPortal()
    {
        // A portal already started serves the rest of the suite; a second one on the same bus
        // would be in its way.
        if (portal)
            return true;
        portal = new QProcess;
        portal->start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral(TAMRIL_TEST_SOURCE_DIR "/tests/ui/qt/portal_server.py"), address, folder->path() });
        // Started is not enough: the script prints "ready" on a line of its own, and no question
        // may be asked before that line has come. The trim takes off the line's end.
        return portal->waitForStarted(answerWaitMs) && portal->waitForReadyRead(answerWaitMs)
            && portal->readLine().trimmed() == "ready";
    }

    // Three outcomes are told apart: a file; a cancel, with neither file nor error; and a failure,
    // with an error. If came is still false the wait ran out, so tests assert it before they read
    // the rest.
    struct Answer {
        bool came { false };
        std::optional<std::filesystem::path> file;
        std::string error;
    };
    // Turns the callback into a plain return value by waiting until it has run or the time is up.
    static Answer ask(QtDocumentSaver& saver, const std::string& name)
    {
        Answer answer;
        saver.chooseFile({ "ذخیرهٔ جدول ماه", name, "CSV", "*.csv", "text/csv" },
            [&answer](std::optional<std::filesystem::path> file, std::string error) {
                answer = { true, std::move(file), std::move(error) };
            });
        test::waitUntil([&] { return answer.came; }, answerWaitMs);
        return answer;
    }
    // One line per question put to the portal, its fields parted by tabs. Before the first
    // question there is no file, which reads as an empty list; the line end after the last line
    // adds no empty entry.
    static QStringList calls()
    {
        QFile file(folder->filePath(QStringLiteral("calls")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static inline test::PrivateSessionBus* bus { nullptr };
    static inline QProcess* portal { nullptr };
    static inline QTemporaryDir* folder { nullptr };
    static inline QString address;
};

// First, with no portal on the bus: said as a failure, not taken for a cancel.
TEST_F(QtDocumentSaverTest, WithoutAPortalTheAnswerSaysWhy)
{
    QtDocumentSaver saver(nullptr);
    auto answer = ask(saver, "تهران 1405-12.csv");
    ASSERT_TRUE(answer.came);
    EXPECT_FALSE(answer.file);
    EXPECT_NE(answer.error.find("save dialog"), std::string::npos) << answer.error;
}

TEST_F(QtDocumentSaverTest, TheChosenFileAndACancelComeBackAsThePortalAnswers)
{
    ASSERT_TRUE(startPortal());
    QtDocumentSaver saver(nullptr);
    auto saved = ask(saver, "تهران 1405-12.csv");
    ASSERT_TRUE(saved.came);
    EXPECT_EQ(saved.error, "");
    ASSERT_TRUE(saved.file);
    // The space and the Persian letters have to survive the way out to the portal and back as a
    // URI.
    EXPECT_EQ(*saved.file, std::filesystem::path(folder->path().toStdString()) / "تهران 1405-12.csv");

    auto cancelled = ask(saver, "cancel.csv");
    ASSERT_TRUE(cancelled.came);
    EXPECT_FALSE(cancelled.file);
    EXPECT_EQ(cancelled.error, "") << "a cancel is no failure";

    const QStringList lines = calls();
    // Two lines exactly, for the two questions above: the test before had no portal to note its
    // question, and the open dialog's test adds its lines later.
    ASSERT_EQ(lines.size(), 2);
    const QStringList fields = lines.front().split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0], QStringLiteral("ذخیرهٔ جدول ماه"));
    EXPECT_EQ(fields[1], QStringLiteral("تهران 1405-12.csv"));
    // In a portal's filter 0 marks a file name pattern and 1 a MIME type, so the one filter offers
    // both.
    EXPECT_EQ(fields[2], QStringLiteral("CSV=0:*.csv,1:text/csv"));
    // Each question on a request of its own.
    EXPECT_NE(fields[3], lines.back().split(QLatin1Char('\t')).value(3));
}

// The open dialog offers the sounds by pattern and type; the file chosen, or the cancel, comes back.
TEST_F(QtDocumentSaverTest, TheFileToOpenAndACancelComeBackAsThePortalAnswers)
{
    ASSERT_TRUE(startPortal());
    QtDocumentSaver saver(nullptr);
    const auto open = [&saver] {
        Answer answer;
        saver.chooseFileToOpen({ "صدای اذان", "صدا", { "*.ogg", "*.mp3" }, { "audio/ogg" } },
            [&answer](std::optional<std::filesystem::path> file, std::string error) {
                answer = { true, std::move(file), std::move(error) };
            });
        test::waitUntil([&] { return answer.came; }, answerWaitMs);
        return answer;
    };
    // In a URI a bare # starts the fragment, so a path not escaped and unescaped properly would
    // end before "#1.ogg".
    const std::filesystem::path chosen = std::filesystem::path(folder->path().toStdString()) / "اذان #1.ogg";
    {
        // The portal script takes its answer to an open dialog from this file. The block closes
        // it, so the path is written out before the question is asked.
        QFile choice(folder->filePath(QStringLiteral("open")));
        ASSERT_TRUE(choice.open(QIODevice::WriteOnly));
        choice.write(QByteArray::fromStdString(chosen.string()));
    }
    const auto picked = open();
    ASSERT_TRUE(picked.came);
    EXPECT_EQ(picked.error, "");
    EXPECT_EQ(picked.file, chosen);

    // With the file gone the same question is answered as a cancel.
    QFile::remove(folder->filePath(QStringLiteral("open")));
    const auto cancelled = open();
    ASSERT_TRUE(cancelled.came);
    EXPECT_FALSE(cancelled.file);
    EXPECT_EQ(cancelled.error, "") << "a cancel is no failure";

    // The last line is this test's own, whatever the tests before it left in the file.
    const QStringList fields = calls().back().split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0], QStringLiteral("صدای اذان"));
    EXPECT_EQ(fields[2], QStringLiteral("صدا=0:*.ogg,0:*.mp3,1:audio/ogg"));
}

// Calls the reading of the portal's response directly, with no dialog. Code 0 means success, yet
// an https address is no path to save to; code 2 means the dialog ended in some way other than a
// choice or a cancel.
TEST_F(QtDocumentSaverTest, AnAnswerThatIsNoLocalFileIsAFailure)
{
    QVariantMap results { { QStringLiteral("uris"), QStringList { QStringLiteral("https://example.org/x.csv") } } };
    auto notLocal = QtDocumentSaver::chosenFile(0, results);
    ASSERT_FALSE(notLocal);
    EXPECT_NE(notLocal.error().message, "");
    auto failed = QtDocumentSaver::chosenFile(2, {});
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().message, "");
}

// Closes the file again so that one QFile can be polled: opening a QFile that is still open fails.
// A file that can't be opened reads as empty.
QByteArray contents(QFile& file)
{
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    file.close();
    return bytes;
}

// The maker's address goes to the portal as it is; a file or a script is no address to open.
TEST_F(QtDocumentSaverTest, AddressesOpenThroughTheOpenURIPortal)
{
    ASSERT_TRUE(startPortal());
    // A refusal must also leave no trace at the portal, which the exact comparison at the end of
    // the test covers.
    for (const char* refused : { "file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "https://", "" })
        EXPECT_FALSE(QtURLOpener::open(refused)) << refused;
    EXPECT_TRUE(QtURLOpener::open("https://maker.example/درباره?a=1"));
    EXPECT_TRUE(QtURLOpener::open("mailto:a@maker.example"));
    QFile opened(folder->filePath(QStringLiteral("opened")));
    // Waits for two line ends, not just for the file, so that a half-written second line isn't
    // compared.
    ASSERT_TRUE(test::waitUntil([&] {
        return opened.exists() && QString::fromUtf8(contents(opened)).count(QLatin1Char('\n')) >= 2;
    }, answerWaitMs));
    // The Persian path arrives percent-encoded as UTF-8, with the query untouched.
    EXPECT_EQ(QString::fromUtf8(contents(opened)),
        QStringLiteral("https://maker.example/%D8%AF%D8%B1%D8%A8%D8%A7%D8%B1%D9%87?a=1\nmailto:a@maker.example\n"));
}

// With no portal on the bus, xdg-open gets the address as its one argument, no shell between.
TEST(QtURLOpenerTest, WithoutAPortalXdgOpenGetsTheAddressAsItsOneArgument)
{
    test::host();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString script = folder.filePath(QStringLiteral("xdg-open"));
    const QString got = folder.filePath(QStringLiteral("got"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$0.got\"; done\nmv \"$0.got\" \"${0%/*}/got\"\n");
        // Linux won't run a file that is still open for writing, so the script is closed before it
        // is used.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // The folder goes first in PATH, so its xdg-open is found before an installed one.
    test::setEnvironment("PATH", (folder.path().toUtf8() + ":" + path).toStdString());
    // No connection was ever made under this name, so the object is not connected to a bus.
    const QDBusConnection none(QStringLiteral("no bus"));
    // A shell would cut the address at the semicolon and run the touch; both must arrive as plain
    // text, with just the space encoded.
    EXPECT_TRUE(QtURLOpener::open("https://maker.example/a;b$(touch x)", none));
    test::setEnvironment("PATH", path.toStdString());
    QFile file(got);
    ASSERT_TRUE(test::waitUntil([&] { return file.exists(); }));
    EXPECT_EQ(contents(file), QByteArray("https://maker.example/a;b$(touch%20x)\n"));
}

}
