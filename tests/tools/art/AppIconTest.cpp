// The launcher icon: the sizes the desktop entry's theme folders promise, the night sky inside
// a transparent margin, and the gold of the crescent and the minaret where they stand, in the
// pictures and in the scalable drawing alike.
#include "tools/art/AppIcon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <filesystem>

namespace tamril {
namespace {

const std::filesystem::path icons = std::filesystem::path(TAMRIL_TEST_BINARY_DIR) / "icons" / "hicolor";

QImage builtPicture(int pixels)
{
    auto file = icons / (std::to_string(pixels) + "x" + std::to_string(pixels)) / "apps" / "tamril.png";
    return QImage(QString::fromStdString(file.string()));
}

// Probes the 256-pixel drawing's landmarks, scaled to the picture's size.
void expectMinaretUnderTheCrescent(const QImage& icon)
{
    auto at = [&](int x, int y) { return icon.pixel(x * icon.width() / AppIcon::size, y * icon.height() / AppIcon::size); };
    auto isGold = [](QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) > 140 && qBlue(pixel) < 180; };
    auto isNight = [](QRgb pixel) { return qAlpha(pixel) == 255 && qBlue(pixel) < 90 && qRed(pixel) < 40; };
    EXPECT_EQ(qAlpha(at(1, 1)), 0);
    EXPECT_TRUE(isNight(at(30, 230)));
    EXPECT_TRUE(isGold(at(100, 190))); // the shaft
    EXPECT_TRUE(isGold(at(145, 80)));  // the crescent's bow
    if (icon.width() >= 64) {
        EXPECT_FALSE(isGold(at(110, 162))); // a window of the shaft
    }
}

TEST(AppIconTest, BuiltIconIsTheMinaretUnderTheCrescent)
{
    QImage icon = builtPicture(AppIcon::size);
    ASSERT_FALSE(icon.isNull()) << "tamril.png was not built";
    EXPECT_EQ(icon.size(), QSize(AppIcon::size, AppIcon::size));
    expectMinaretUnderTheCrescent(icon);
}

TEST(AppIconTest, EveryThemeSizeIsBuiltAtItsSize)
{
    for (int pixels : AppIcon::sizes) {
        SCOPED_TRACE(pixels);
        QImage icon = builtPicture(pixels);
        ASSERT_FALSE(icon.isNull()) << "not built";
        EXPECT_EQ(icon.size(), QSize(pixels, pixels));
        if (pixels >= 32)
            expectMinaretUnderTheCrescent(icon);
    }
}

TEST(AppIconTest, TheScalableIconDrawsTheSamePicture)
{
    QSvgRenderer svg(QString::fromStdString((icons / "scalable" / "apps" / "tamril.svg").string()));
    ASSERT_TRUE(svg.isValid()) << "tamril.svg was not built or does not parse";
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, AppIcon::size, AppIcon::size));
    QImage drawn(AppIcon::size, AppIcon::size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    svg.render(&painter);
    painter.end();
    expectMinaretUnderTheCrescent(drawn);
}

}
}
