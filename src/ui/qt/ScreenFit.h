#pragma once

#include "ui/graphics/Geometry.h"

#include <optional>

namespace tamril::ui::qt {

// The phone's screen in a window of any size: one scale for both axes, so that nothing is
// stretched, and centred, the rest of the window letterboxed. Sizes in the window's units
// (device-independent pixels).
struct ScreenFit {
    float unitsPerPoint { 1 };
    Point offset; // of the screen's top left corner in the window

    static ScreenFit inWindow(Size window, Size screenPoints);

    Point toScreen(Point windowPoint) const;
    Point toWindow(Point screenPoint) const;

    // The window's first size: the remembered one, else the screen at `unitsPerPoint`; either
    // made smaller, its aspect kept, until it fits the desktop's available area.
    static Size startSize(Size screenPoints, float unitsPerPoint, Size available, std::optional<Size> remembered = {});
    // Below this the times cannot be read: a quarter of the phone's area.
    static Size minimumSize(Size screenPoints) { return { screenPoints.width / 2, screenPoints.height / 2 }; }
};

}
