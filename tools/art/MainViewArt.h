#pragma once

#include <QImage>
#include <QRectF>

#include <array>

namespace tamril {

// The background of every city page, "MainView.png": a night sky with the headings of the eight
// time rows on the right. The page itself writes only the values, so the headings live here.
class MainViewArt {
public:
    static constexpr int width = 320;
    static constexpr int height = 460;
    static constexpr int rows = 8;

    // The picture at `scale` pixels per point, drawn at that scale rather than resampled.
    static QImage render(int scale);

    // Row k of 1 to 8, top to bottom, level with the page's time label k.
    static const char* heading(int k);
    static QRectF headingRect(int k);
    static QRectF timeRect(int k) { return { 35, 112.0 + 38 * (k - 1), 100, 40 }; }

private:
    static const std::array<const char*, rows> headings;
};

} // namespace tamril
