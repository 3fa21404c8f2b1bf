#include "tools/art/MainViewArt.h"

#include "tools/art/FontFiles.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextOption>

#include <cmath>
#include <numbers>

namespace tamril {

const std::array<const char*, MainViewArt::rows> MainViewArt::headings {
    "اذان صبح",
    "طلوع آفتاب",
    "اذان ظهر",
    "غروب آفتاب",
    "اذان مغرب",
    "نیمه شب شرعی",
    "اذان صبح فردا",
    "طلوع آفتاب فردا",
};

namespace {

const QColor headingColour(236, 218, 172);
const QColor lineColour(214, 190, 132);

void paintSky(QPainter& painter)
{
    QLinearGradient sky(0, 0, 0, MainViewArt::height);
    sky.setColorAt(0.0, QColor(16, 30, 58));
    sky.setColorAt(0.45, QColor(9, 17, 36));
    sky.setColorAt(1.0, QColor(3, 5, 11));
    painter.fillRect(QRectF(0, 0, MainViewArt::width, MainViewArt::height), sky);

    // A faint glow above the top edge, as of a sky still lit behind the horizon.
    QRadialGradient glow(QPointF(MainViewArt::width * 0.62, -60), 330);
    glow.setColorAt(0.0, QColor(70, 100, 160, 90));
    glow.setColorAt(0.5, QColor(40, 64, 118, 36));
    glow.setColorAt(1.0, QColor(20, 34, 70, 0));
    painter.fillRect(QRectF(0, 0, MainViewArt::width, MainViewArt::height), glow);
}

QPolygonF eightPointStar(QPointF centre, double outer, double inner)
{
    QPolygonF star;
    for (int i = 0; i < 16; ++i) {
        double angle = std::numbers::pi / 8 * i - std::numbers::pi / 2;
        double radius = (i % 2 == 0) ? outer : inner;
        star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return star;
}

// A girih-like lattice of eight-pointed stars joined by their diagonals, barely above the sky,
// fading out towards the bottom where the page's controls sit.
void paintLattice(QPainter& painter)
{
    constexpr double tile = 40;
    QPainterPath lattice;
    for (int row = 0; row * tile <= MainViewArt::height + tile; ++row) {
        for (int column = 0; column * tile <= MainViewArt::width + tile; ++column) {
            QPointF centre(column * tile, row * tile);
            lattice.addPolygon(eightPointStar(centre, 9, 5.2));
            lattice.closeSubpath();
            QPointF mid = centre + QPointF(tile / 2, tile / 2);
            lattice.addPolygon(eightPointStar(mid, 4.2, 2.6));
            lattice.closeSubpath();
            for (QPointF corner : { QPointF(-1, -1), QPointF(1, -1), QPointF(1, 1), QPointF(-1, 1) }) {
                lattice.moveTo(centre + corner * 6.4);
                lattice.lineTo(centre + corner * (tile / 2 - 3));
            }
        }
    }
    QLinearGradient fade(0, 0, 0, MainViewArt::height);
    fade.setColorAt(0.0, QColor(150, 176, 230, 24));
    fade.setColorAt(0.6, QColor(150, 176, 230, 14));
    fade.setColorAt(0.9, QColor(150, 176, 230, 0));
    painter.setPen(QPen(QBrush(fade), 0.7));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(lattice);
}

// The rows read as one table: a very soft band behind every other row, and a hairline between
// rows that fades out at both ends.
void paintRows(QPainter& painter)
{
    for (int k = 1; k <= MainViewArt::rows; ++k) {
        QRectF row = MainViewArt::timeRect(k);
        if (k % 2 == 1) {
            QRectF band(18, row.top() + 2, MainViewArt::width - 36, 36);
            QLinearGradient tint(band.topLeft(), band.topRight());
            tint.setColorAt(0.0, QColor(120, 150, 210, 0));
            tint.setColorAt(0.3, QColor(120, 150, 210, 14));
            tint.setColorAt(0.7, QColor(120, 150, 210, 14));
            tint.setColorAt(1.0, QColor(120, 150, 210, 0));
            painter.setPen(Qt::NoPen);
            painter.setBrush(tint);
            painter.drawRoundedRect(band, 8, 8);
        }
        if (k < MainViewArt::rows) {
            double y = row.top() + 39;
            QLinearGradient hairline(QPointF(24, y), QPointF(MainViewArt::width - 24, y));
            QColor clear = lineColour;
            clear.setAlpha(0);
            QColor faint = lineColour;
            faint.setAlpha(46);
            hairline.setColorAt(0.0, clear);
            hairline.setColorAt(0.5, faint);
            hairline.setColorAt(1.0, clear);
            painter.setPen(QPen(QBrush(hairline), 0.6));
            painter.drawLine(QPointF(24, y), QPointF(MainViewArt::width - 24, y));
        }
    }
}

// A thin new moon in the free strip above the name, with its own faint halo.
void paintMoon(QPainter& painter)
{
    const QPointF centre(291, 24);
    constexpr double radius = 8;
    QRadialGradient halo(centre, 30);
    halo.setColorAt(0.0, QColor(236, 218, 172, 40));
    halo.setColorAt(1.0, QColor(236, 218, 172, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(centre, 30, 30);
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    QPainterPath shadow;
    shadow.addEllipse(centre + QPointF(-3.6, -2.2), radius * 0.9, radius * 0.9);
    painter.setBrush(QColor(236, 218, 172, 190));
    painter.drawPath(disc.subtracted(shadow));
}

void paintHeadings(QPainter& painter)
{
    QFont font(QString::fromUtf8(FontFiles::persianFamily));
    font.setPixelSize(17);
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(font);
    QTextOption option(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::NoWrap);
    for (int k = 1; k <= MainViewArt::rows; ++k) {
        QRectF rect = MainViewArt::headingRect(k);
        QString text = QString::fromUtf8(MainViewArt::heading(k));
        painter.setPen(QColor(0, 0, 0, 150));
        painter.drawText(rect.translated(-0.5, 1.2), text, option);
        painter.setPen(headingColour);
        painter.drawText(rect, text, option);
    }
}

} // namespace

const char* MainViewArt::heading(int k)
{
    return headings.at(static_cast<size_t>(k - 1));
}

QRectF MainViewArt::headingRect(int k)
{
    return { 146, 112.0 + 38 * (k - 1), 150, 40 };
}

QImage MainViewArt::render(int scale)
{
    QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    paintSky(painter);
    paintLattice(painter);
    paintRows(painter);
    paintMoon(painter);
    paintHeadings(painter);
    painter.end();
    image.setDevicePixelRatio(1);
    return image;
}

} // namespace tamril
