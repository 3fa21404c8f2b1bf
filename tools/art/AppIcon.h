#pragma once

#include <QImage>

#include <string>

namespace tamril {

// The program's icon, "tamril.png": a minaret under a crescent in the page's night sky, for the
// desktop's launchers (share/icons/hicolor/256x256/apps).
class AppIcon {
public:
    static constexpr int size = 256;

    static QImage render();
    // Through a temporary and a rename, as the other resources are written.
    static bool write(const std::string& directory);
};

} // namespace tamril
