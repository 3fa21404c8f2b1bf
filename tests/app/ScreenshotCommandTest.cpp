/*
 * Has the program write its screens to image files and judges them by size, by counts of light and
 * dark pixels and by comparing regions, not against stored pictures. The first shot of a test also
 * makes the database in the data folder; selectCentres then writes the chosen cities into it, so
 * it must come after that shot. Later shots show those cities. The last tests check the command
 * lines and files that are refused.
 */
#include "ProgramRun.h"
#include "TemporaryDirectory.h"

#include <sqlite3.h>

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace tamril {
namespace {

class ScreenshotCommandTest : public ::testing::Test {
protected:
    // The moment is fixed, so two shots differ only by what their extra arguments or the selected
    // cities change, and can be compared pixel by pixel.
    test::ProgramRun screenshot(const std::string& name, std::vector<std::string> extra = {})
    {
        std::vector<std::string> arguments { "screenshot", (dir / name).string(), "--data-dir", (dir / "data").string(),
            "--now", "2026-03-21T07:00+03:30" };
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return test::runTamril(arguments);
    }

    // Selects the first `count` centres, the first of them first in the list.
    void selectCentres(int count)
    {
        // StateID serves as the Ordering too, which keeps the list in the order of the ids. The
        // insert is checked with EXPECT, not ASSERT, so that the database is closed even when it
        // fails.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "data" / "Documents" / "Icons").c_str(), &db), SQLITE_OK);
        std::string sql = "INSERT INTO tSelectedStates(StateID, Ordering) SELECT StateID, StateID FROM tStates "
                          "WHERE IsCenter = 1 ORDER BY StateID LIMIT "
            + std::to_string(count);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // How many pixels of the rectangle (in points, at scale 2) are nearly white: text.
    static int whitePixels(const QImage& image, int x, int y, int width, int height)
    {
        // Points are doubled to pixels: x 35 with width 100 covers the columns 70 to 269. All
        // three channels must be above 200, so a strong but coloured pixel doesn't count.
        int count = 0;
        for (int py = 2 * y; py < 2 * (y + height); ++py)
            for (int px = 2 * x; px < 2 * (x + width); ++px) {
                QRgb pixel = image.pixel(px, py);
                count += qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
            }
        return count;
    }

    // Must stay above dir, which refers to its path: members are initialized in the order of their
    // declaration.
    test::TemporaryDirectory temporary { "tamril-shot" };
    const std::filesystem::path& dir = temporary.path();
};

TEST_F(ScreenshotCommandTest, RendersTheMainScreenWithItsStatusBar)
{
    ASSERT_EQ(screenshot("empty.png").exitCode, 0);
    selectCentres(2);
    auto first = screenshot("first.png");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    auto second = screenshot("second.png", { "--page", "2" });
    ASSERT_EQ(second.exitCode, 0) << second.err;

    QImage one((dir / "first.png").c_str());
    QImage two((dir / "second.png").c_str());
    ASSERT_EQ(one.size(), QSize(640, 960));
    ASSERT_EQ(two.size(), QSize(640, 960));
    EXPECT_GT(whitePixels(one, 200, 0, 120, 20), 20) << "the status bar's time";
    // Below the 20-point status bar: the times column and the name.
    EXPECT_GT(whitePixels(one, 35, 20 + 112, 100, 40), 50) << "time 1";
    EXPECT_GT(whitePixels(one, 35, 20 + 378, 100, 40), 50) << "time 8";
    EXPECT_GT(whitePixels(one, 180, 20 + 58, 100, 40), 50) << "the name";
    // copy takes pixels, not points: 360, 156, 200, 80 is the name's rectangle of the check above,
    // 180, 78, 100, 40, doubled. Were the page ignored, the two would be equal.
    EXPECT_NE(one.copy(360, 156, 200, 80), two.copy(360, 156, 200, 80)) << "another city's name";

    auto small = screenshot("small.png", { "--scale", "1" });
    ASSERT_EQ(small.exitCode, 0) << small.err;
    EXPECT_EQ(QImage((dir / "small.png").c_str()).size(), QSize(320, 480));
}

// The month of the page's city over the main screen: white rows under a dark bar, dark times.
TEST_F(ScreenshotCommandTest, RendersTheMonthScreenOfThePagesCity)
{
    ASSERT_EQ(screenshot("empty.png").exitCode, 0);
    selectCentres(2);
    auto first = screenshot("month1.png", { "--screen", "month" });
    ASSERT_EQ(first.exitCode, 0) << first.err;
    auto second = screenshot("month2.png", { "--screen", "month", "--page", "2" });
    ASSERT_EQ(second.exitCode, 0) << second.err;
    QImage one((dir / "month1.png").c_str());
    ASSERT_EQ(one.size(), QSize(640, 960));
    // The region has 640 by 600 pixels, 384000 in all, so about a fifth must be white. The bar's
    // region below has 51200, of which less than a fifth may be.
    EXPECT_GT(whitePixels(one, 0, 20 + 100, 320, 300), 80000) << "the rows";
    EXPECT_LT(whitePixels(one, 0, 20 + 2, 320, 40), 10000) << "the bar, its title and turns white on it";
    EXPECT_NE(one.copy(120, 44, 400, 80), QImage((dir / "month2.png").c_str()).copy(120, 44, 400, 80))
        << "another city's title";
}

// The options screens in either scheme: light screens with dark text, or dark ones with light
// text; the city pages keep their own picture in both.
TEST_F(ScreenshotCommandTest, RendersTheOptionsScreensInEitherColourScheme)
{
    ASSERT_EQ(screenshot("empty.png").exitCode, 0);
    selectCentres(2);
    // The mean brightness of the content (below the bars, above the tab bar), and how many
    // pixels are light or dark ink.
    struct Tone {
        double mean { 0 };
        int light { 0 };
        int dark { 0 };
    };
    // Measures the rows from 70 to 420 points over the whole width. An image that did not load has
    // no width, so the mean becomes 0 / 0, not a number, and fails either comparison of the means.
    auto tone = [](const QImage& image) {
        Tone t;
        int count = 0;
        for (int py = 2 * 70; py < 2 * 420; ++py)
            for (int px = 0; px < image.width(); ++px) {
                const int gray = qGray(image.pixel(px, py));
                t.mean += gray;
                t.light += gray > 200;
                t.dark += gray < 40;
                ++count;
            }
        t.mean /= count;
        return t;
    };
    for (const char* screen : { "list", "search", "newcity", "settings", "about" }) {
        SCOPED_TRACE(screen);
        const std::string name = screen;
        ASSERT_EQ(screenshot(name + "-light.png", { "--screen", name }).exitCode, 0);
        auto dark = screenshot(name + "-dark.png", { "--screen", name, "--color-scheme", "dark" });
        ASSERT_EQ(dark.exitCode, 0) << dark.err;
        const Tone light = tone(QImage(QString::fromStdString((dir / (name + "-light.png")).string())));
        const Tone night = tone(QImage(QString::fromStdString((dir / (name + "-dark.png")).string())));
        // The means show the background and the counts show the text on it: dark text left on a
        // dark screen would pass the mean and fail the count.
        EXPECT_GT(light.mean, 150);
        EXPECT_LT(night.mean, 70);
        EXPECT_GT(light.dark, 200) << "dark text on the light screen";
        EXPECT_GT(night.light, 200) << "light text on the dark screen";
    }
    ASSERT_EQ(screenshot("main-light.png").exitCode, 0);
    ASSERT_EQ(screenshot("main-dark.png", { "--color-scheme", "dark" }).exitCode, 0);
    EXPECT_EQ(QImage(QString::fromStdString((dir / "main-light.png").string())),
        QImage(QString::fromStdString((dir / "main-dark.png").string())))
        << "the pages keep their picture";
}

// Pages count from 1, so with two cities 3 is the first page refused. It is refused as a wrong
// argument, with 2, and no image is left behind.
TEST_F(ScreenshotCommandTest, PageBeyondTheListIsABadCommandLine)
{
    ASSERT_EQ(screenshot("empty.png").exitCode, 0);
    selectCentres(2);
    auto run = screenshot("third.png", { "--page", "3" });
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--page 3: your list has 2 cities"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "third.png"));
}

// Failures of the work itself end with 1, each saying what could not be done.
TEST_F(ScreenshotCommandTest, ScreensThatCannotBeShownOrWrittenFail)
{
    // No city is selected after this shot, which is what the about and month cases need. The list
    // opens without one, so its case gets as far as the writing, which fails because the folder
    // named missing is never made.
    ASSERT_EQ(screenshot("empty.png").exitCode, 0);
    const struct {
        const char* file;
        std::vector<std::string> extra;
        std::string error;
    } cases[] = {
        { "about.png", { "--screen", "about" },
            "tamril: --screen about: the about screen opens only once a city is selected\n" },
        { "month.png", { "--screen", "month" }, "tamril: --screen month: the month opens only once a city is selected\n" },
        { "missing/main.png", {}, "tamril: cannot write the screenshot " + (dir / "missing/main.png").string() + "\n" },
        { "missing/list.png", { "--screen", "list" }, "tamril: --screen list: cannot write the screenshot\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto run = screenshot(c.file, c.extra);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir / c.file));
    }
}

}
}
