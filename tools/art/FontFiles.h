#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tamril {

// The font files the program's Persian text depends on (Noto Sans Arabic UI, regular and bold,
// from Debian's fonts-noto-ui-core). Registered by the program itself so that text looks the same
// on every machine, whatever the machine's font configuration would pick.
class FontFiles {
public:
    static constexpr const char* persianFamily = "Noto Sans Arabic UI";

    // Full paths of the faces fontconfig finds on this machine, regular first; missing faces are
    // left out.
    static std::vector<std::string> persian();

    // Registers the faces with Qt's font database, once per process (a QGuiApplication must
    // exist). The family name Qt knows them by, or nothing when no face could be loaded.
    static std::optional<std::string> registerPersian();
};

} // namespace tamril
