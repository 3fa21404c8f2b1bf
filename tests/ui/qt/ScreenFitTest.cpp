#include "ui/qt/ScreenFit.h"

#include <gtest/gtest.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

constexpr Size phone { 320, 480 };

// Any window shows the whole phone, one scale for both axes, centred; a point of the screen and
// the window's point over it are one and the same both ways.
TEST(ScreenFitTest, TheScreenScalesToTheWindowWithItsAspectKept)
{
    struct Case {
        Size window;
        float unitsPerPoint;
        Point offset;
    };
    const Case cases[] = {
        { { 320, 480 }, 1, { 0, 0 } },
        { { 640, 960 }, 2, { 0, 0 } },
        { { 800, 960 }, 2, { 80, 0 } },    // wider: bars at the sides
        { { 640, 1200 }, 2, { 0, 120 } },  // taller: bars above and below
        { { 256, 384 }, 0.8f, { 0, 0 } },  // smaller than the phone
        { { 1001, 480 }, 1, { 340, 0 } },  // an odd remainder: the offset on a whole unit
    };
    for (const auto& c : cases) {
        const ScreenFit fit = ScreenFit::inWindow(c.window, phone);
        EXPECT_FLOAT_EQ(fit.unitsPerPoint, c.unitsPerPoint) << c.window.width << "×" << c.window.height;
        EXPECT_EQ(fit.offset, c.offset) << c.window.width << "×" << c.window.height;
        for (Point point : { Point { 0, 0 }, Point { 160, 240 }, Point { 320, 480 }, Point { 290, 450 } }) {
            const Point back = fit.toScreen(fit.toWindow(point));
            EXPECT_NEAR(back.x, point.x, 1e-3);
            EXPECT_NEAR(back.y, point.y, 1e-3);
        }
        const Point corner = fit.toWindow({ 320, 480 });
        EXPECT_LE(corner.x, c.window.width + 1e-3) << "the screen stays inside the window";
        EXPECT_LE(corner.y, c.window.height + 1e-3);
    }
}

// The first size is the phone at the scale asked for (or the size remembered), made smaller with
// its aspect kept until it fits the desktop's available area, whatever the scale factor.
TEST(ScreenFitTest, TheStartSizeFitsTheAvailableAreaAtEveryScale)
{
    struct Case {
        float unitsPerPoint;
        Size available;
        std::optional<Size> remembered;
        Size start;
    };
    const Case cases[] = {
        { 1, { 1904, 1032 }, {}, { 320, 480 } },
        { 2, { 1904, 1032 }, {}, { 640, 960 } },
        // QT_SCALE_FACTOR=2 on a 1024 × 768 screen: 512 × 384 units, less a panel and the title bar.
        { 1, { 496, 336 }, {}, { 224, 336 } },
        { 1.5f, { 1008, 720 }, {}, { 480, 720 } },
        { 2, { 1008, 720 }, {}, { 480, 720 } },
        { 1, { 1904, 1032 }, Size { 500, 600 }, { 500, 600 } },
        { 1, { 400, 300 }, Size { 800, 600 }, { 400, 300 } },
        // A remembered size too small to read is no size to start at.
        { 1, { 1904, 1032 }, Size { 20, 30 }, { 320, 480 } },
        // No screen known: the scale's size.
        { 2, { 0, 0 }, {}, { 640, 960 } },
    };
    for (const auto& c : cases) {
        const Size start = ScreenFit::startSize(phone, c.unitsPerPoint, c.available, c.remembered);
        EXPECT_EQ(start, c.start) << c.unitsPerPoint << " in " << c.available.width << "×" << c.available.height;
        if (c.available.width > 0) {
            EXPECT_LE(start.width, c.available.width);
            EXPECT_LE(start.height, c.available.height);
        }
    }
}

}
