/*
 * Draws toolkit windows through the shared offscreen host into PNG files, reads them back and
 * judges the pixels. The fixture puts a centred label on a white page and makes a temporary folder
 * for the pictures, removed after each test; shoot() writes one there and loads it. The tests look
 * at the status bar, the scale, a path that cannot be written, and the threads alive before and
 * after drawing.
 */
#include "ui/views/ImageView.h"
#include "app/TemporaryDirectory.h"
#include "ui/views/Label.h"
#include "ui/views/Window.h"
#include "ui/qt/QtTestSupport.h"

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

class QtScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto view = std::make_unique<View>(Rect { 0, 0, 320, 460 });
        view->setBackgroundColor(Color::white());
        auto& label = view->add(std::make_unique<Label>(Rect { 10, 200, 300, 40 }, "اذان مغرب"));
        label.setTextAlignment(TextAlignment::Center);
        test::showAlone(m_window, std::move(view));
        m_folder = tamril::test::makeTemporaryFolder("tamril-qt-shots");
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    QImage shoot(float scale, bool withStatusBar)
    {
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed write is
        // noted here and the test goes on with whatever QImage finds at the path.
        const auto file = m_folder / "shot.png";
        EXPECT_TRUE(test::host().screenshot(m_window, file, scale, withStatusBar));
        return QImage(QString::fromStdString(file.string()));
    }

    Window m_window;
    std::filesystem::path m_folder;
};

TEST_F(QtScreenshotTest, StatusBarIsBlackWithWhiteTextAboveTheContent)
{
    const QImage image = shoot(1, true);
    ASSERT_EQ(image.size(), QSize(320, 480));
    const QImage bar = image.copy(0, 0, 320, 20);
    const auto isBlack = [](QRgb p) { return qGray(p) < 16; };
    const auto isWhite = [](QRgb p) { return qGray(p) > 240; };
    // More than 4800 of the bar's 6400 pixels must be black; the rest is left for the strokes of
    // the time and their soft edges.
    EXPECT_GT(test::countPixels(bar, isBlack), 320 * 20 * 3 / 4);
    // The time, centred.
    const QRect text = test::inkBounds(bar.copy(100, 0, 120, 20), qRgb(0, 0, 0));
    // The crop holds columns 100 to 219, the 120 around the middle at 160, so ink found in it is
    // text near the centre.
    EXPECT_FALSE(text.isEmpty());
    EXPECT_GT(test::countPixels(bar, isWhite), 20);
    EXPECT_EQ(image.pixel(5, 25), qRgb(255, 255, 255)) << "the content starts under the bar";
    // The label starts at content row 200; the bar's 20 rows move it to 220, and 40 rows take in
    // its whole height.
    EXPECT_FALSE(test::inkBounds(image.copy(0, 220, 320, 40), qRgb(255, 255, 255)).isEmpty()) << "the label, 20 points lower";
}

TEST_F(QtScreenshotTest, ScaleTwoHasTwiceThePixelsEachWay)
{
    const QImage one = shoot(1, false);
    const QImage two = shoot(2, false);
    EXPECT_EQ(one.size(), QSize(320, 460));
    EXPECT_EQ(two.size(), QSize(640, 920));
    const QRect inkOne = test::inkBounds(one, qRgb(255, 255, 255));
    const QRect inkTwo = test::inkBounds(two, qRgb(255, 255, 255));
    EXPECT_NEAR(inkTwo.center().x(), 2 * inkOne.center().x(), 4);
    EXPECT_NEAR(inkTwo.width(), 2 * inkOne.width(), 6);
}

TEST_F(QtScreenshotTest, UnwritableFileIsAFailureNotACrash)
{
    EXPECT_FALSE(test::host().screenshot(m_window, m_folder / "no-such-folder" / "shot.png", 1));
}

// Qt blends a big picture through a pool of threads when asked to filter it; a page's background
// lands pixel for pixel, so drawing and writing it start none.
TEST_F(QtScreenshotTest, APageBackgroundIsDrawnAndWrittenWithoutStartingThreads)
{
    Window window;
    auto view = std::make_unique<View>(Rect { 0, 0, 320, 460 });
    view->add(std::make_unique<ImageView>(Rect { 0, 0, 320, 460 }, "MainView.png"));
    test::showAlone(window, std::move(view));
    // Taken once the window is set up, so threads running by then are not counted against the
    // drawing.
    const auto before = test::threadIds();
    for (float scale : { 1.f, 2.f }) {
        const auto file = m_folder / "page.png";
        ASSERT_TRUE(test::host().screenshot(window, file, scale, true));
        const QImage image(QString::fromStdString(file.string()));
        EXPECT_NE(image.pixel(image.width() / 2, image.height() / 2), qRgb(0, 0, 0)) << "the background is drawn";
    }
    EXPECT_EQ(test::threadsStartedSince(before), "");
}

}
