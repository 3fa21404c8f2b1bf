#pragma once

#include <QByteArray>
#include <QImage>

#include <array>
#include <string>

namespace tamril {

// The program's icon: a minaret under a crescent in the page's night sky, for the desktop's
// launchers, notifications and the window, in the hicolor theme at every size a desktop asks for
// and as a scalable drawing, all from the one drawing below.
class AppIcon {
public:
    // The drawing's own size, in pixels of the 256 × 256 picture.
    static constexpr int size = 256;
    static constexpr std::array<int, 8> sizes { 16, 24, 32, 48, 64, 128, 256, 512 };

    static QImage render(int pixels = size);
    static QByteArray svg();
    // hicolor/<N>x<N>/apps/tamril.png for each size and hicolor/scalable/apps/tamril.svg in the
    // folder given, each through a temporary and a rename, as the other resources are written.
    static bool write(const std::string& iconsDirectory);
};

} // namespace tamril
