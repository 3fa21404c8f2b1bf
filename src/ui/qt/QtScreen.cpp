/*
 * Paints the status bar and a window's content in points through a QPainter, at a given number of
 * pixels per point. `paint` draws the content first and then the bar, `paintStatusBar` draws the
 * bar alone, and `render` runs `paint` on a new image. Each paint builds its own short-lived
 * QtPainter, while the image cache is shared between them. The bar's text is asked for anew at
 * each paint.
 */
#include "ui/qt/QtScreen.h"

#include "ui/graphics/Style.h"
#include "ui/qt/QtPainter.h"
#include "ui/views/Window.h"
#include <QPainter>
#include <cmath>

namespace tamril::ui::qt {

namespace {

void drawStatusBar(QtPainter& painter, const std::string& text)
{
    const float width = QtScreen::width;
    const float height = QtScreen::statusBarHeight;
    painter.fillRect({ 0, 0, width, height }, Color::of(StyleColor::StatusBar));
    painter.drawText({ 0, 0, width, height }, text, Font::boldSystemFont(12), Color::of(StyleColor::StatusBarText), TextAlignment::Center, {});

    // Signal: five rising bars on the left.
    for (int i = 0; i < 5; ++i) {
        // Heights run 3, 5, 7, 9, 11. Subtracting each from 14 puts all the feet on one line, and
        // a step of 4 for a width of 3 leaves a point between bars.
        const float barHeight = 3 + 2 * static_cast<float>(i);
        painter.fillRect({ 6 + 4 * static_cast<float>(i), 14 - barHeight, 3, barHeight }, Color::of(StyleColor::StatusBarText));
    }
    // Battery, charged, on the right.
    const Rect body { width - 31, 5, 22, 10 };
    // At a width of 320 the body spans x 289 to 311. The tip starts there and covers y 8 to 12,
    // centred on the body's middle at y 10.
    painter.strokeRoundedRect(body, 2, Color::of(StyleColor::StatusBarText), 1);
    painter.fillRect(body.inset(2, 2), Color::of(StyleColor::StatusBarText));
    painter.fillRect({ body.maxX(), 8, 2, 4 }, Color::of(StyleColor::StatusBarText));
}

}

QtScreen::QtScreen(std::filesystem::path resourcesDirectory, std::function<std::string()> statusBarText)
    : m_images(std::move(resourcesDirectory))
    , m_statusBarText(std::move(statusBarText))
{
}

void QtScreen::paint(QPainter& qpainter, const Window& window, float scale, bool withStatusBar)
{
    QtPainter painter(qpainter, scale, m_images);
    // The content before the status bar, which never overlaps it: at start-up the content's
    // pictures decode while the fonts may still be loading.
    painter.save();
    if (withStatusBar)
        painter.translate(0, statusBarHeight);
    const Rect content { 0, 0, window.frame().width, window.frame().height };
    painter.clip(content, 0);
    painter.fillRect(content, Color::of(StyleColor::StatusBar));
    window.render(painter);
    // Drops the shift and the clip together. Without this the status bar would be drawn 20 points
    // too low, inside the content.
    painter.restore();
    if (withStatusBar)
        drawStatusBar(painter, statusBarText());
}

void QtScreen::paintStatusBar(QPainter& qpainter, float scale)
{
    QtPainter painter(qpainter, scale, m_images);
    drawStatusBar(painter, statusBarText());
}

QImage QtScreen::render(const Window& window, float scale, bool withStatusBar)
{
    const float heightInPoints = window.frame().height + (withStatusBar ? statusBarHeight : 0);
    // Rounded to whole pixels, not cut off: a 320 by 480 window at scale 1.5 with the status bar
    // gives 480 by 750.
    QImage image(static_cast<int>(std::lround(window.frame().width * scale)),
        static_cast<int>(std::lround(heightInPoints * scale)), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialized memory, so it is filled before anything is painted on it.
    image.fill(Qt::black);
    QPainter painter(&image);
    paint(painter, window, scale, withStatusBar);
    painter.end();
    return image;
}

}
