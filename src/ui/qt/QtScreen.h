#pragma once

#include "ui/graphics/Geometry.h"
#include "ui/qt/QtImageCache.h"
#include <QImage>
#include <functional>
#include <string>

class QPainter;

namespace tamril::ui {
class Window;
}

namespace tamril::ui::qt {

// The phone's screen as pixels: the 20-point status bar, then the window's content. The real
// window, screenshots and benchmarks all paint through this.
class QtScreen {
public:
    static constexpr float width = 320;
    static constexpr float statusBarHeight = 20;
    // Where the status bar's clock is drawn, in points: all that changes as a minute turns over.
    static constexpr Rect clockArea { 60, 0, 200, statusBarHeight };

    QtScreen(std::filesystem::path resourcesDirectory, std::function<std::string()> statusBarText);

    // Paints at `scale` pixels (the QPainter's units) per point, from the painter's origin.
    void paint(QPainter& painter, const Window& window, float scale, bool withStatusBar = true);
    // The status bar alone, for a repaint of the clock.
    void paintStatusBar(QPainter& painter, float scale);
    // A new image of the screen (ARGB32 premultiplied) at the scale.
    QImage render(const Window& window, float scale, bool withStatusBar = true);

    std::string statusBarText() const { return m_statusBarText ? m_statusBarText() : std::string(); }
    bool showsTime() const { return static_cast<bool>(m_statusBarText); }
    QtImageCache& images() { return m_images; }

private:
    QtImageCache m_images;
    std::function<std::string()> m_statusBarText;
};

}
