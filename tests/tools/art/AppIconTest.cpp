// The launcher icon: the size the desktop entry's theme folder promises, the night sky inside
// a transparent margin, and the gold of the crescent and the minaret where they stand.
#include "tools/art/AppIcon.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

namespace tamril {
namespace {

TEST(AppIconTest, BuiltIconIsTheMinaretUnderTheCrescent)
{
    QImage icon(QString::fromStdString((std::filesystem::path(TAMRIL_TEST_RESOURCES_DIR) / "tamril.png").string()));
    ASSERT_FALSE(icon.isNull()) << "tamril.png was not built";
    EXPECT_EQ(icon.size(), QSize(AppIcon::size, AppIcon::size));

    EXPECT_EQ(qAlpha(icon.pixel(1, 1)), 0);
    auto isGold = [](QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) > 140 && qBlue(pixel) < 180; };
    auto isNight = [](QRgb pixel) { return qAlpha(pixel) == 255 && qBlue(pixel) < 90 && qRed(pixel) < 40; };
    EXPECT_TRUE(isNight(icon.pixel(30, 230)));
    EXPECT_TRUE(isGold(icon.pixel(100, 190))); // the shaft
    EXPECT_TRUE(isGold(icon.pixel(145, 80)));  // the crescent's bow
    EXPECT_FALSE(isGold(icon.pixel(110, 162))); // a window of the shaft
}

}
}
