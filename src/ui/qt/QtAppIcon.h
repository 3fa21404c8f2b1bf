#pragma once

#include <QIcon>

#include <filesystem>

namespace tamril::ui::qt {

// The program's icon for its window: the icon theme's "tamril", as the desktop entry and the
// notifications name it; where none is installed (a build, a prefix outside XDG_DATA_DIRS), the
// pictures in the icon theme's folder beside the resources (share/icons beside share/tamril).
class QtAppIcon {
public:
    static QIcon icon(const std::filesystem::path& resourcesDirectory);
};

}
