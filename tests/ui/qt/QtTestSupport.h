#pragma once

#include "ui/qt/QtHost.h"
#include <QImage>
#include <QRect>
#include <functional>

namespace tamril::ui::qt::test {

// The one host of a test binary (offscreen, scale 1), made on first use and kept to the end.
QtHost& host();

// The bounding box of the pixels that differ clearly from the background colour.
QRect inkBounds(const QImage& image, QRgb background);
int countPixels(const QImage& image, const std::function<bool(QRgb)>& matches);

// Runs Qt's event loop until the condition holds or the time is up; whether it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 3000);

}
