/*
 * Builds the window's icon from the desktop's icon theme, with a fallback gathered from each size
 * folder beside the resources that holds a tamril.png; a missing hicolor folder leaves that
 * fallback empty.
 */
#include "ui/qt/QtAppIcon.h"

#include <QImageReader>

namespace tamril::ui::qt {

QIcon QtAppIcon::icon(const std::filesystem::path& resourcesDirectory)
{
    QIcon beside;
    std::error_code error;
    for (const auto& folder : std::filesystem::directory_iterator(resourcesDirectory / ".." / "icons" / "hicolor", error)) {
        const auto file = folder.path() / "apps" / "tamril.png";
        if (std::filesystem::is_regular_file(file, error))
            beside.addFile(QString::fromStdString(file.string()), QImageReader(QString::fromStdString(file.string())).size());
    }
    return QIcon::fromTheme(QStringLiteral("tamril"), beside);
}

}
