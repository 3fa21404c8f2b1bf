#include "tools/art/FontFiles.h"

#include "ui/qt/SystemFonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace tamril {

namespace {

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
    for (bool bold : { false, true })
        if (auto file = ui::qt::SystemFonts::file(persianFamily, bold))
            found.push_back(*file);
    return found;
}

std::optional<std::string> FontFiles::registerPersian()
{
    static const std::optional<std::string> family = registerFaces();
    return family;
}

} // namespace tamril
