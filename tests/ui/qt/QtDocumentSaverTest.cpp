// The save dialog through a desktop portal of our own on a private session bus.
#include "ui/qt/QtDocumentSaver.h"
#include "ui/qt/QtTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

// Long enough for a loaded machine: the answer is waited for, not timed.
constexpr int answerWaitMs = 30'000;

class QtDocumentSaverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::host();
        folder = new QTemporaryDir;
        address = test::startPrivateSessionBus();
    }
    static void TearDownTestSuite()
    {
        if (portal) {
            portal->kill();
            portal->waitForFinished(answerWaitMs);
            delete portal;
        }
        portal = nullptr;
        test::stopPrivateSessionBus();
        delete folder;
        folder = nullptr;
    }
    void SetUp() override
    {
        if (address.isEmpty())
            GTEST_SKIP() << "no dbus-daemon to run a private session bus";
    }
    static bool startPortal()
    {
        if (portal)
            return true;
        portal = new QProcess;
        portal->start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral(TAMRIL_TEST_SOURCE_DIR "/tests/ui/qt/portal_server.py"), address, folder->path() });
        return portal->waitForStarted(answerWaitMs) && portal->waitForReadyRead(answerWaitMs)
            && portal->readLine().trimmed() == "ready";
    }

    struct Answer {
        bool came { false };
        std::optional<std::filesystem::path> file;
        std::string error;
    };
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
    static QStringList calls()
    {
        QFile file(folder->filePath(QStringLiteral("calls")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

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
    EXPECT_EQ(*saved.file, std::filesystem::path(folder->path().toStdString()) / "تهران 1405-12.csv");

    auto cancelled = ask(saver, "cancel.csv");
    ASSERT_TRUE(cancelled.came);
    EXPECT_FALSE(cancelled.file);
    EXPECT_EQ(cancelled.error, "") << "a cancel is no failure";

    const QStringList lines = calls();
    ASSERT_EQ(lines.size(), 2);
    const QStringList fields = lines.front().split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0], QStringLiteral("ذخیرهٔ جدول ماه"));
    EXPECT_EQ(fields[1], QStringLiteral("تهران 1405-12.csv"));
    EXPECT_EQ(fields[2], QStringLiteral("CSV=0:*.csv,1:text/csv"));
    // Each question on a request of its own.
    EXPECT_NE(fields[3], lines.back().split(QLatin1Char('\t')).value(3));
}

TEST_F(QtDocumentSaverTest, AnAnswerThatIsNoLocalFileIsAFailure)
{
    std::string error;
    QVariantMap results { { QStringLiteral("uris"), QStringList { QStringLiteral("https://example.org/x.csv") } } };
    EXPECT_FALSE(QtDocumentSaver::chosenFile(0, results, error));
    EXPECT_NE(error, "");
    error.clear();
    EXPECT_FALSE(QtDocumentSaver::chosenFile(2, {}, error));
    EXPECT_NE(error, "");
}

}
