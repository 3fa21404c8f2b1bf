#include "ui/qt/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace tamril::ui::qt {

ScreenFit ScreenFit::inWindow(Size window, Size screenPoints)
{
    if (screenPoints.width <= 0 || screenPoints.height <= 0)
        return {};
    const float scale = std::max(0.01f, std::min(window.width / screenPoints.width, window.height / screenPoints.height));
    // Whole units for the offset, so that the screen's lines stay on the pixels they would have.
    return { scale,
        { std::floor((window.width - screenPoints.width * scale) / 2), std::floor((window.height - screenPoints.height * scale) / 2) } };
}

Point ScreenFit::toScreen(Point windowPoint) const
{
    return { (windowPoint.x - offset.x) / unitsPerPoint, (windowPoint.y - offset.y) / unitsPerPoint };
}

Point ScreenFit::toWindow(Point screenPoint) const
{
    return { screenPoint.x * unitsPerPoint + offset.x, screenPoint.y * unitsPerPoint + offset.y };
}

Size ScreenFit::startSize(Size screenPoints, float unitsPerPoint, Size available, std::optional<Size> remembered)
{
    const Size least = minimumSize(screenPoints);
    Size size = remembered && remembered->width >= least.width && remembered->height >= least.height
        ? *remembered
        : Size { screenPoints.width * unitsPerPoint, screenPoints.height * unitsPerPoint };
    if (available.width <= 0 || available.height <= 0)
        return { std::round(size.width), std::round(size.height) };
    const float shrink = std::min({ 1.f, available.width / size.width, available.height / size.height });
    return { std::floor(size.width * shrink), std::floor(size.height * shrink) };
}

}
