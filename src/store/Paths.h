#pragma once

#include <filesystem>

namespace tamril {

// Where the program keeps its data and finds its resources.
class Paths {
public:
    // $TAMRIL_DATA_DIR, else $XDG_DATA_HOME/tamril, else ~/.local/share/tamril.
    static std::filesystem::path dataDirectory();
    // The Documents directory, where the working copy of the database lives.
    static std::filesystem::path documentsDirectory() { return dataDirectory() / "Documents"; }
    // $TAMRIL_RESOURCES_DIR, else resources/ beside the executable (a build), else the installed
    // share/tamril beside its bin/, else the build's resources folder.
    static std::filesystem::path resourcesDirectory();

    // The --data-dir and --resources-dir options; an empty path drops the override.
    static void setDataDirectory(std::filesystem::path);
    static void setResourcesDirectory(std::filesystem::path);
};

}
