/*
 * Draws the icon once, in coordinates of a 256 × 256 square, and sends that drawing either to a
 * raster image scaled to the size wanted or to an SVG generator. The layers go on from back to
 * front: sky, crescent, minaret. Writing renders each size to bytes in memory first and then
 * replaces the file on disk, stopping at the first failure.
 */
#include "tools/art/AppIcon.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cstdio>

namespace tamril {

namespace {

const QColor gold(236, 218, 172);
const QColor deepGold(196, 164, 98);

void paintSky(QPainter& painter, const QRectF& tile)
{
    QPainterPath shape;
    shape.addRoundedRect(tile, 44, 44);
    // The sky's gradient follows the tile, but the glow and the stars have fixed places in the
    // 256-unit square; another tile would not move them.
    QLinearGradient sky(0, tile.top(), 0, tile.bottom());
    sky.setColorAt(0.0, QColor(16, 30, 58));
    sky.setColorAt(0.55, QColor(9, 17, 36));
    sky.setColorAt(1.0, QColor(3, 5, 11));
    painter.fillPath(shape, sky);

    QRadialGradient glow(QPointF(176, 70), 120);
    glow.setColorAt(0.0, QColor(70, 100, 160, 110));
    glow.setColorAt(1.0, QColor(20, 34, 70, 0));
    painter.fillPath(shape, glow);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(236, 218, 172, 170));
    for (QPointF star : { QPointF(54, 52), QPointF(88, 30), QPointF(212, 150), QPointF(40, 120), QPointF(150, 34) })
        painter.drawEllipse(star, 2.2, 2.2);
}

// The moon less a smaller disc. The disc's centre lies about 21 units up and to the right, and 21
// + 34 is more than the moon's radius of 40, so the disc breaks through the edge and leaves a
// crescent, not a ring.
void paintCrescent(QPainter& painter)
{
    QPainterPath moon;
    moon.addEllipse(QPointF(178, 78), 40, 40);
    QPainterPath shadow;
    shadow.addEllipse(QPointF(195, 66), 34, 34);
    QLinearGradient light(140, 40, 210, 120);
    light.setColorAt(0, gold);
    light.setColorAt(1, deepGold);
    painter.fillPath(moon.subtracted(shadow), light);
}

// A slender minaret: platform, shaft with a window, balcony, upper shaft, cone and finial.
void paintMinaret(QPainter& painter)
{
    QPainterPath tower;
    tower.addRect(QRectF(70, 214, 80, 12));      // platform
    tower.addRect(QRectF(92, 128, 36, 88));      // shaft
    tower.addRect(QRectF(82, 118, 56, 10));      // balcony
    tower.addRect(QRectF(97, 86, 26, 32));       // upper shaft
    QPolygonF cone { QPointF(94, 88), QPointF(126, 88), QPointF(110, 44) };
    tower.addPolygon(cone);
    tower.addEllipse(QPointF(110, 40), 5, 5);    // finial
    // The shaft reaches down to 216 and the platform starts at 214; under the default odd-even
    // rule those two shared units would be a gap. It must be set before simplified(), which merges
    // the outlines by this rule.
    tower.setFillRule(Qt::WindingFill);

    QPainterPath windows;
    windows.addRoundedRect(QRectF(105, 150, 10, 24), 5, 5);
    windows.addRoundedRect(QRectF(106, 96, 8, 14), 4, 4);

    QLinearGradient light(80, 40, 150, 226);
    light.setColorAt(0, gold);
    light.setColorAt(1, deepGold);
    // The windows are holes, not painted shapes, so the sky beneath shows through them.
    painter.fillPath(tower.simplified().subtracted(windows), light);
}

void paint(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    paintSky(painter, QRectF(8, 8, AppIcon::size - 16, AppIcon::size - 16));
    paintCrescent(painter);
    paintMinaret(painter);
}

bool save(const QDir& dir, const QString& name, const QByteArray& bytes)
{
    QSaveFile out(dir.filePath(name));
    // The folder comes first, as QSaveFile puts its temporary beside the target. Until commit()
    // succeeds an existing file keeps its old content.
    if (!dir.mkpath(QFileInfo(name).path()) || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()
        || !out.commit()) {
        std::fprintf(stderr, "art: cannot write %s\n", qPrintable(out.fileName()));
        return false;
    }
    return true;
}

} // namespace

QImage AppIcon::render(int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the drawing leaves the margin and the tile's
    // rounded corners untouched.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // In double, since 16 / 256 in whole numbers would be 0; here it is 0.0625.
    painter.scale(pixels / double(size), pixels / double(size));
    paint(painter);
    painter.end();
    return image;
}

QByteArray AppIcon::svg()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(size, size));
    generator.setViewBox(QRect(0, 0, size, size));
    // At the CSS pixel's 96 dots an inch, the page is 256 pixels wide, as the picture is.
    generator.setResolution(96);
    generator.setTitle(QStringLiteral("tamril"));
    generator.setDescription(QStringLiteral("A minaret under a crescent in the night sky"));
    QPainter painter(&generator);
    paint(painter);
    // The generator completes the document when painting ends; bytes read before that would not be
    // a whole SVG.
    painter.end();
    return bytes;
}

// Sizes written before a failure stay in place, so false can mean a partly updated folder.
bool AppIcon::write(const std::string& iconsDirectory)
{
    const QDir dir(QString::fromStdString(iconsDirectory));
    for (int pixels : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!render(pixels).save(&buffer, "PNG"))
            return false;
        if (!save(dir, QStringLiteral("hicolor/%1x%1/apps/tamril.png").arg(pixels), png))
            return false;
    }
    return save(dir, QStringLiteral("hicolor/scalable/apps/tamril.svg"), svg());
}

} // namespace tamril
