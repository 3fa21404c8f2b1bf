/*
 * Turns the model's drawing calls, given in points, into calls on a borrowed QPainter, multiplying
 * positions, sizes, line widths and radii by one fixed scale. Translation, scaling, opacity and
 * clipping change the QPainter's own state and last until the caller's matching restore, while the
 * shape and text calls put back any pen, brush or font they set. Large rounded shapes go through a
 * strip helper that splits the work on raster targets. Pictures come from the shared image cache
 * already at their pixel size, and text takes its direction and font from the string actually
 * drawn.
 */
#include "ui/qt/QtPainter.h"

#include "ui/graphics/Style.h"
#include "ui/qt/PersianDigits.h"
#include "ui/qt/QtFonts.h"
#include "ui/qt/QtImageCache.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <cmath>

namespace tamril::ui::qt {

namespace {

QColor toQColor(Color color)
{
    const Color c = color.resolved();
    return QColor(c.r, c.g, c.b, c.a);
}

// The width is in QPainter units, so callers multiply by the scale first. Flat caps end a line
// exactly at its end points.
QPen pen(Color color, float width) { return QPen(toQColor(color), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin); }

// Qt hands the spans of a large antialiased fill to a pool of threads that it starts on first
// use, which for a band across the screen costs more than the fill itself (and each idle repaint
// would start them again). Painted a few pixel rows at a time, the shape has too few spans at once
// to be handed over; every pixel is still covered once, with the same coverage. Only on pixels
// reached by whole-pixel translations, where the rows are the device's.
constexpr int stripRows = 8;

// The callable runs once or once per strip, so it must draw the same shape each time and change
// nothing that a second run would notice.
template<typename Paint>
void paintInStrips(QPainter& painter, const QRectF& shape, Paint paint)
{
    const QTransform& device = painter.deviceTransform();
    // Other engines, such as a PDF writer, get the shape in one piece.
    const bool raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    const bool wholePixels = device.type() <= QTransform::TxTranslate && device.dx() == std::round(device.dx())
        && device.dy() == std::round(device.dy());
    // The shape's antialiased edge may reach a pixel beyond its rectangle.
    const QRect bounds = shape.toAlignedRect().adjusted(-1, -1, 1, 1);
    if (!raster || !wholePixels || bounds.height() <= stripRows) {
        paint();
        return;
    }
    // A shape from y 10 to 40 has bounds of 32 rows from 9 to 40, painted as strips starting at 9,
    // 17, 25 and 33. One 6 rows high has bounds of 8 and is painted directly.
    for (int top = bounds.top(); top <= bounds.bottom(); top += stripRows) {
        // Each strip needs its own save and restore: the clips intersect, so a strip's clip left
        // in place would leave the next one empty.
        painter.save();
        painter.setClipRect(QRect(bounds.left(), top, bounds.width(), stripRows), Qt::IntersectClip);
        paint();
        painter.restore();
    }
}

}

// Both the painter and the cache are held by reference and must outlive this object.
QtPainter::QtPainter(QPainter& painter, float scale, QtImageCache& images)
    : m_painter(painter)
    , m_scale(scale)
    , m_images(images)
{
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

// Fractions are kept, not rounded, and the painter's current transform still applies to the
// result.
QRectF QtPainter::pixels(const Rect& rect) const
{
    return { rect.x * m_scale, rect.y * m_scale, rect.width * m_scale, rect.height * m_scale };
}

void QtPainter::save() { m_painter.save(); }
void QtPainter::restore() { m_painter.restore(); }
void QtPainter::translate(float dx, float dy) { m_painter.translate(dx * m_scale, dy * m_scale); }
// The factors are plain ratios, so unlike the distances of translate they are not multiplied by
// the points scale.
void QtPainter::scale(float sx, float sy) { m_painter.scale(sx, sy); }
// Nested views multiply their alpha, as layers do.
void QtPainter::setOpacity(float opacity) { m_painter.setOpacity(m_painter.opacity() * opacity); }

void QtPainter::clip(const Rect& rect, float cornerRadius)
{
    const QRectF r = pixels(rect);
    // The first clip replaces, later ones intersect, so a nested clip can only narrow the area.
    const auto operation = m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip;
    if (cornerRadius > 0) {
        QPainterPath path;
        path.addRoundedRect(r, cornerRadius * m_scale, cornerRadius * m_scale);
        m_painter.setClipPath(path, operation);
    } else {
        m_painter.setClipRect(r, operation);
    }
}

void QtPainter::fillRect(const Rect& rect, Color color)
{
    if (color.isClear())
        return;
    m_painter.fillRect(pixels(rect), toQColor(color));
}

void QtPainter::fillRoundedRect(const Rect& rect, float radius, Color color)
{
    if (color.isClear())
        return;
    const QRectF r = pixels(rect);
    m_painter.save();
    // A pen would add an outline around the fill and enlarge the shape.
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(toQColor(color));
    paintInStrips(m_painter, r, [&] { m_painter.drawRoundedRect(r, radius * m_scale, radius * m_scale); });
    m_painter.restore();
}

void QtPainter::strokeRoundedRect(const Rect& rect, float radius, Color color, float lineWidth)
{
    m_painter.save();
    m_painter.setPen(pen(color, lineWidth * m_scale));
    m_painter.setBrush(Qt::NoBrush);
    // The stroke lies inside the rectangle, as a layer's border does.
    const float inset = lineWidth / 2;
    // At scale 2, a 100 × 40 rectangle at the origin with a 2-point line gives a path at (2, 2) of
    // 196 × 76. The 4-unit pen then reaches out to exactly 0 and 200.
    const QRectF path((rect.x + inset) * m_scale, (rect.y + inset) * m_scale, (rect.width - lineWidth) * m_scale,
        (rect.height - lineWidth) * m_scale);
    // The path's corner is tighter than the outer one by the inset, and stays at 0 when the line
    // is thicker than twice the radius.
    const qreal corner = std::max(0.f, radius - inset) * m_scale;
    paintInStrips(m_painter, pixels(rect), [&] { m_painter.drawRoundedRect(path, corner, corner); });
    m_painter.restore();
}

void QtPainter::fillGradient(const Rect& rect, Color top, Color bottom)
{
    const QRectF r = pixels(rect);
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, toQColor(top));
    gradient.setColorAt(1, toQColor(bottom));
    m_painter.fillRect(r, gradient);
}

void QtPainter::fillEllipse(const Rect& rect, Color color)
{
    m_painter.save();
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(toQColor(color));
    m_painter.drawEllipse(pixels(rect));
    m_painter.restore();
}

void QtPainter::strokeEllipse(const Rect& rect, Color color, float lineWidth)
{
    m_painter.save();
    m_painter.setPen(pen(color, lineWidth * m_scale));
    m_painter.setBrush(Qt::NoBrush);
    // Half the line width on each side keeps the stroke within the rectangle, as for the rounded
    // one.
    const float inset = lineWidth / 2;
    m_painter.drawEllipse(QRectF((rect.x + inset) * m_scale, (rect.y + inset) * m_scale,
        (rect.width - lineWidth) * m_scale, (rect.height - lineWidth) * m_scale));
    m_painter.restore();
}

// The stroke is centred on the segment, half its width on either side, with no inset.
void QtPainter::drawLine(Point from, Point to, Color color, float lineWidth)
{
    m_painter.save();
    m_painter.setPen(pen(color, lineWidth * m_scale));
    m_painter.drawLine(QPointF(from.x * m_scale, from.y * m_scale), QPointF(to.x * m_scale, to.y * m_scale));
    m_painter.restore();
}

void QtPainter::drawPolyline(const std::vector<Point>& points, Color color, float lineWidth)
{
    if (points.size() < 2)
        return;
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const auto& p : points)
        polygon << QPointF(p.x * m_scale, p.y * m_scale);
    m_painter.save();
    QPen linePen = pen(color, lineWidth * m_scale);
    // Round joins keep sharp turns from growing miter spikes. The round caps reach half the line
    // width beyond the first and last points.
    linePen.setCapStyle(Qt::RoundCap);
    linePen.setJoinStyle(Qt::RoundJoin);
    m_painter.setPen(linePen);
    m_painter.drawPolyline(polygon);
    m_painter.restore();
}

void QtPainter::drawImage(const Rect& rect, const std::string& name)
{
    const QRectF target = pixels(rect);
    const QSize size(static_cast<int>(std::lround(target.width())), static_cast<int>(std::lround(target.height())));
    // The reference points into the cache, where a later request may drop the entry, so it is used
    // before asking for another picture.
    const QImage& image = m_images.image(name, size, m_scale);
    if (image.isNull())
        return;
    // A picture that lands pixel for pixel needs no filtering, and without the smooth hint Qt
    // copies it in one go instead of blending it through its thread pool.
    const QTransform& device = m_painter.deviceTransform();
    const QPointF corner = device.map(target.topLeft());
    // A width of 10.25 points at scale 2 is 20.5 units but a 21-pixel picture, so the sizes differ
    // and smoothing stays on.
    const bool pixelExact = device.type() <= QTransform::TxTranslate && target.size() == QSizeF(image.size())
        && corner.x() == std::round(corner.x()) && corner.y() == std::round(corner.y());
    const bool smooth = m_painter.testRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth && !pixelExact);
    m_painter.drawImage(target, image);
    // Puts back the hint as it was found, so one exact picture does not turn smoothing off for the
    // next.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

// Text without a strong letter, such as plain digits, runs left to right.
QTextOption QtPainter::textOption(const QString& text, TextAlignment alignment, Qt::Alignment vertical)
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment == TextAlignment::Center)
        horizontal = Qt::AlignHCenter;
    else if (alignment == TextAlignment::Right)
        horizontal = Qt::AlignRight;
    QTextOption option(Qt::AlignAbsolute | horizontal | vertical);
    // isRightToLeft() looks at the first strong letter, the paragraph rule of the Unicode bidi algorithm.
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    return option;
}

void QtPainter::drawText(const Rect& rect, std::string_view text, const Font& font, Color color,
    TextAlignment alignment, const TextShadow& shadow)
{
    if (text.empty() || color.isClear())
        return;
    // The option, the font and the drawing all use this converted string, so they agree on its
    // characters.
    const QString string = PersianDigits::drawn(text);
    QTextOption option = textOption(string, alignment, Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    const QRectF r = pixels(rect);
    m_painter.save();
    m_painter.setFont(QtFonts::font(font, m_scale, string));
    if (!shadow.color.isClear()) {
        m_painter.setPen(toQColor(shadow.color));
        // The shadow goes first so that the text covers it; its offset is in points and scaled
        // like the rest.
        m_painter.drawText(r.translated(shadow.offset.width * m_scale, shadow.offset.height * m_scale), string, option);
    }
    m_painter.setPen(toQColor(color));
    m_painter.drawText(r, string, option);
    m_painter.restore();
}

void QtPainter::drawWrappedText(const Rect& rect, std::string_view text, const Font& font, Color color,
    TextAlignment alignment)
{
    if (text.empty() || color.isClear())
        return;
    const QString string = PersianDigits::drawn(text);
    QTextOption option = textOption(string, alignment, Qt::AlignTop);
    // Lines break between words, and inside a word only when it is too long for a line of its own.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_painter.save();
    m_painter.setFont(QtFonts::font(font, m_scale, string));
    m_painter.setPen(toQColor(color));
    m_painter.drawText(pixels(rect), string, option);
    m_painter.restore();
}

}
