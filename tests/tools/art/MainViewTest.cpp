// The page background as the program loads it: its sizes, and where its ink may and may not be.
#include "tools/art/MainViewArt.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>
#include <ostream>
#include <string>

namespace tamril {
namespace {

struct Picture {
    const char* file;
    int scale;
};

const Picture pictures[] = { { "MainView.png", 1 }, { "MainView@2x.png", 2 } };

void PrintTo(const Picture& picture, std::ostream* out) { *out << picture.file; }

QImage load(const char* file)
{
    return QImage(QString::fromUtf8(TAMRIL_TEST_RESOURCES_DIR "/") + QString::fromUtf8(file));
}

// Ink: clearly lighter than the night sky, which stays far below this grey.
bool isInk(QRgb pixel) { return qGray(pixel) >= 128; }

struct Ink {
    int count = 0;
    std::optional<QRectF> bounds; // in points
};

// `area` is in points; pixels are read at the picture's scale.
Ink inkIn(const QImage& image, int scale, QRectF area)
{
    Ink ink;
    QRect pixels(static_cast<int>(area.left() * scale), static_cast<int>(area.top() * scale),
        static_cast<int>(area.width() * scale), static_cast<int>(area.height() * scale));
    int left = pixels.right() + 1, right = pixels.left() - 1, top = pixels.bottom() + 1, bottom = pixels.top() - 1;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (!isInk(image.pixel(x, y)))
                continue;
            ++ink.count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (ink.count > 0)
        ink.bounds = QRectF(double(left) / scale, double(top) / scale, double(right - left + 1) / scale,
            double(bottom - top + 1) / scale);
    return ink;
}

class MainViewTest : public ::testing::TestWithParam<Picture> {
protected:
    void SetUp() override
    {
        image = load(GetParam().file);
        ASSERT_FALSE(image.isNull()) << GetParam().file << " is missing from " << TAMRIL_TEST_RESOURCES_DIR;
        scale = GetParam().scale;
    }
    QImage image;
    int scale = 1;
};

TEST_P(MainViewTest, HasThePageSizeAtItsScale)
{
    EXPECT_EQ(image.width(), MainViewArt::width * scale);
    EXPECT_EQ(image.height(), MainViewArt::height * scale);
    EXPECT_FALSE(image.hasAlphaChannel()) << "the page shows black through any transparency";
}

TEST_P(MainViewTest, LeavesTheLabelsAndControlsOnClearSky)
{
    struct Area {
        std::string name;
        QRectF rect;
    };
    std::vector<Area> clear {
        { "name label", { 180, 58, 100, 40 } },
        { "Ramadan-day and date labels", { 30, 45, 160, 70 } },
        { "page dots and info button", { 0, 420, 320, 40 } },
    };
    for (int k = 1; k <= MainViewArt::rows; ++k)
        clear.push_back({ "time label " + std::to_string(k), MainViewArt::timeRect(k) });
    for (const Area& area : clear)
        EXPECT_EQ(inkIn(image, scale, area.rect).count, 0) << area.name;
}

TEST_P(MainViewTest, WritesEachHeadingOnTheRightLevelWithItsTime)
{
    std::optional<double> firstRightEdge;
    for (int k = 1; k <= MainViewArt::rows; ++k) {
        SCOPED_TRACE("row " + std::to_string(k));
        QRectF time = MainViewArt::timeRect(k);
        // The right part of the row, short of the 2-point overlap with the rows around it.
        Ink ink = inkIn(image, scale, QRectF(140, time.top() + 2, 180, time.height() - 4));
        ASSERT_GE(ink.count, 40 * scale * scale);
        QRectF bounds = *ink.bounds;
        EXPECT_NEAR(bounds.center().y(), time.center().y(), 5);
        EXPECT_GT(bounds.left(), time.right() + 10) << "a heading runs into the times";
        EXPECT_GT(bounds.height(), 8);
        EXPECT_LT(bounds.right(), 300);
        if (!firstRightEdge)
            firstRightEdge = bounds.right();
        EXPECT_NEAR(bounds.right(), *firstRightEdge, 1.5) << "headings are not aligned on the right";
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, MainViewTest, ::testing::ValuesIn(pictures),
    [](const auto& info) { return "x" + std::to_string(info.param.scale); });

TEST(MainViewScales, TheLargePictureIsDrawnNotEnlarged)
{
    QImage small = load("MainView.png");
    QImage large = load("MainView@2x.png");
    ASSERT_FALSE(small.isNull());
    ASSERT_FALSE(large.isNull());
    // Enlarging (by repeating or by blending pixels) widens every soft edge along with the
    // glyphs, so the share of half-lit pixels stays; drawing at scale 2 keeps edges about one
    // pixel wide, so that share roughly halves.
    auto softShare = [](const QImage& image, int scale) {
        int solid = 0, soft = 0;
        QRect area(150 * scale, 112 * scale, 150 * scale, 38 * 8 * scale);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                int grey = qGray(image.pixel(x, y));
                solid += grey >= 190;
                soft += grey >= 70 && grey < 190;
            }
        }
        return solid > 0 ? double(soft) / solid : 1e9;
    };
    double smallShare = softShare(small, 1);
    double largeShare = softShare(large, 2);
    EXPECT_LT(largeShare, 0.75 * smallShare) << "1x " << smallShare << ", 2x " << largeShare;

    // Same drawing: the ink of the two pictures lies in the same places, point for point.
    for (int k = 1; k <= MainViewArt::rows; ++k) {
        QRectF row(140, MainViewArt::timeRect(k).top() + 2, 180, 36);
        QRectF one = *inkIn(small, 1, row).bounds;
        QRectF two = *inkIn(large, 2, row).bounds;
        EXPECT_NEAR(one.left(), two.left(), 1.5) << "row " << k;
        EXPECT_NEAR(one.right(), two.right(), 1.5) << "row " << k;
        EXPECT_NEAR(one.top(), two.top(), 1.5) << "row " << k;
        EXPECT_NEAR(one.bottom(), two.bottom(), 1.5) << "row " << k;
    }
}

} // namespace
} // namespace tamril
