// Draws the page background and synthesises the reminder sounds into the resources folder, and
// draws the program's icon into the icons folder.
#include "tools/art/AppIcon.h"
#include "tools/art/ArtResources.h"
#include "tools/art/FontFiles.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: art RESOURCES_DIR ICONS_DIR\n");
        return 2;
    }
    // Nothing here is shown: a build machine has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (!tamril::FontFiles::registerPersian()) {
        std::fprintf(stderr, "art: cannot load %s (install fonts-noto-ui-core)\n", tamril::FontFiles::persianFamily);
        return 1;
    }
    return tamril::ArtResources::writeAll(argv[1]) && tamril::AppIcon::write(argv[2]) ? 0 : 1;
}
