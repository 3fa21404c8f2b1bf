#include "tools/art/FontFiles.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <filesystem>

namespace tamril {

namespace {

// Debian's place first; the others are where other distributions put the same package.
constexpr std::array<const char*, 3> fontDirectories {
    "/usr/share/fonts/truetype/noto",
    "/usr/share/fonts/noto",
    "/usr/share/fonts/google-noto",
};

constexpr std::array<const char*, 2> persianFaces {
    "NotoSansArabicUI-Regular.ttf",
    "NotoSansArabicUI-Bold.ttf",
};

std::optional<std::string> registerFaces()
{
    std::optional<std::string> family;
    for (const auto& path : FontFiles::persian()) {
        int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
        if (id < 0)
            continue;
        QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!family && !families.isEmpty())
            family = families.front().toStdString();
    }
    return family;
}

} // namespace

std::vector<std::string> FontFiles::persian()
{
    std::vector<std::string> found;
    for (const char* face : persianFaces) {
        for (const char* directory : fontDirectories) {
            std::error_code error;
            auto path = std::filesystem::path(directory) / face;
            if (std::filesystem::is_regular_file(path, error)) {
                found.push_back(path.string());
                break;
            }
        }
    }
    return found;
}

std::optional<std::string> FontFiles::registerPersian()
{
    static const std::optional<std::string> family = registerFaces();
    return family;
}

} // namespace tamril
