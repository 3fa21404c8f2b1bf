// The desktop's colour scheme through a Settings portal of our own on a private session bus.
#include "ui/qt/QtColorScheme.h"
#include "ui/qt/QtTestSupport.h"

#include "ui/platform/RunLoop.h"
#include "ui/testing/RecordingPainter.h"
#include "ui/views/TableView.h"

#include <QDBusVariant>
#include <QProcess>
#include <gtest/gtest.h>

#include <vector>

namespace tamril::ui::qt {
namespace {

// A bound for a loaded machine; every wait ends on the answer itself.
constexpr int answerWaitMs = 60'000;

class QtColorSchemeTest : public test::PrivateBusTest {
protected:
    void SetUp() override
    {
        if (address.isEmpty())
            GTEST_SKIP() << "no dbus-daemon to run a private session bus";
        Style::setScheme(ColorScheme::Light);
    }
    void TearDown() override
    {
        if (portal) {
            portal->closeWriteChannel();
            if (!portal->waitForFinished(answerWaitMs))
                portal->kill();
            portal->waitForFinished(answerWaitMs);
            delete portal;
            portal = nullptr;
        }
        Style::setScheme(ColorScheme::Light);
    }

    // The portal, answering `value` until told otherwise.
    bool startPortal(int value, bool readOnly = false)
    {
        portal = new QProcess;
        QStringList arguments { QStringLiteral(TAMRIL_TEST_SOURCE_DIR "/tests/ui/qt/settings_portal.py"), address, QString::number(value) };
        if (readOnly)
            arguments << QStringLiteral("--read-only");
        portal->start(QStringLiteral("/usr/bin/python3"), arguments);
        if (!portal->waitForStarted(answerWaitMs))
            return false;
        while (!portal->canReadLine())
            if (!portal->waitForReadyRead(answerWaitMs))
                return false;
        return portal->readLine().trimmed() == "ready";
    }
    // Tells the portal a line and waits until its signal is sent.
    bool tell(const char* line)
    {
        portal->write(line);
        portal->write("\n");
        while (!portal->canReadLine())
            if (!portal->waitForReadyRead(answerWaitMs))
                return false;
        return portal->readLine().trimmed() == "sent";
    }

    QProcess* portal { nullptr };
};

TEST_F(QtColorSchemeTest, ThePortalsValuesReadAsThePortalDocumentsThem)
{
    struct Case {
        QVariant value;
        std::optional<ColorScheme> scheme;
    };
    const Case cases[] = {
        { QVariant::fromValue(0u), ColorScheme::Light }, // no preference
        { QVariant::fromValue(1u), ColorScheme::Dark },
        { QVariant::fromValue(2u), ColorScheme::Light },
        { QVariant::fromValue(3u), std::nullopt },
        { QVariant(QStringLiteral("dark")), std::nullopt },
        { QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(1u)))), ColorScheme::Dark }, // Read's wrapping
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtColorScheme::fromPortal(c.value), c.scheme) << c.value.typeName();
}

// Read at the start, then followed while the screen stays open: a view tree built once paints
// in the new scheme at the next frame.
TEST_F(QtColorSchemeTest, FollowsTheDesktopFromTheFirstReadOn)
{
    ASSERT_TRUE(startPortal(1));
    std::vector<ColorScheme> heard;
    QtColorScheme scheme([&heard](ColorScheme s) {
        heard.push_back(s);
        QtColorScheme::show(s);
    });
    ASSERT_TRUE(test::waitUntil([&] { return heard.size() == 1; }, answerWaitMs));
    EXPECT_EQ(heard[0], ColorScheme::Dark);
    EXPECT_EQ(Style::scheme(), ColorScheme::Dark);

    TableView table({ 0, 0, 320, 100 }, TableViewStyle::Grouped);
    auto paintedBackground = [&table] {
        RecordingPainter painter;
        table.render(painter);
        std::string all;
        for (const auto& operation : painter.operations())
            all += operation + "\n";
        return all;
    };
    const std::string dark = paintedBackground();
    EXPECT_NE(dark.find(toString(Style::dark().color(StyleColor::GroupedBackground))), std::string::npos) << dark;

    RunLoop::main().clearNeedsDisplay();
    ASSERT_TRUE(tell("2"));
    ASSERT_TRUE(test::waitUntil([&] { return heard.size() == 2; }, answerWaitMs));
    EXPECT_EQ(heard[1], ColorScheme::Light);
    EXPECT_TRUE(RunLoop::main().needsDisplay()) << "the window is painted again";
    const std::string light = paintedBackground();
    EXPECT_NE(light.find(toString(Style::light().color(StyleColor::GroupedBackground))), std::string::npos) << light;

    // Another key of the same group changes nothing (taken for the scheme, it would be heard as
    // light now); the next change of the scheme is heard.
    ASSERT_TRUE(tell("other 2"));
    ASSERT_TRUE(tell("1"));
    ASSERT_TRUE(test::waitUntil([&] { return heard.size() >= 3; }, answerWaitMs));
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2], ColorScheme::Dark);
    EXPECT_EQ(Style::scheme(), ColorScheme::Dark);
}

TEST_F(QtColorSchemeTest, AnOlderPortalIsReadThroughRead)
{
    ASSERT_TRUE(startPortal(1, true));
    std::vector<ColorScheme> heard;
    QtColorScheme scheme([&heard](ColorScheme s) { heard.push_back(s); });
    ASSERT_TRUE(test::waitUntil([&] { return !heard.empty(); }, answerWaitMs));
    EXPECT_EQ(heard.front(), ColorScheme::Dark);
}

}
}
