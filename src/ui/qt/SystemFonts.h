#pragma once

#include <optional>
#include <string>

namespace tamril::ui::qt {

// Font files found by family through fontconfig, the way the desktop finds them, wherever the
// distribution keeps them.
class SystemFonts {
public:
    // The file of the family's regular or bold face; nothing when the machine has no such face
    // (fontconfig would otherwise offer the nearest other family).
    static std::optional<std::string> file(const std::string& family, bool bold);
    struct Face {
        std::string file;
        // No other face of the family shares its weight and width, nor another face its file:
        // Qt's font database, filled from the same list, then holds this file for that style.
        bool alone { false };
    };
    // The same face, and whether it is the family's only one of its style.
    static std::optional<Face> face(const std::string& family, bool bold);
};

}
