#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace tamril {

// Where the program keeps its data and finds its resources.
class Paths {
public:
    // $TAMRIL_DATA_DIR, else $XDG_DATA_HOME/tamril, else ~/.local/share/tamril.
    static std::filesystem::path dataDirectory();
    // The Documents directory, where the working copy of the database lives.
    static std::filesystem::path documentsDirectory() { return dataDirectory() / "Documents"; }
    // --resources-dir, else $TAMRIL_RESOURCES_DIR, else the first of resourcesCandidates that
    // exists; when none does, the first of them, so that an error names where they belong.
    static std::filesystem::path resourcesDirectory();
    // Where resources are looked for: the folder that a development marker beside the executable
    // names (a build writes one; an installed program has none), share/tamril beside the
    // executable's bin/, then tamril/ in each folder of $XDG_DATA_DIRS (default
    // /usr/local/share:/usr/share).
    static std::vector<std::filesystem::path> resourcesCandidates(
        const std::filesystem::path& executableDirectory, std::string_view xdgDataDirs);
    // The marker's name; it holds one folder, relative to the executable's own.
    static constexpr const char* developmentMarker = "tamril-resources";

    // $XDG_CONFIG_HOME, else ~/.config: the user's autostart entries live in its autostart/.
    static std::filesystem::path configHome();
    // $XDG_CONFIG_DIRS, else /etc/xdg: where a package's autostart entries live.
    static std::vector<std::filesystem::path> configDirectories();
    // Whether --data-dir or TAMRIL_DATA_DIR chose the data folder.
    static bool dataDirectoryChosen();

    // The --data-dir and --resources-dir options; an empty path drops the override.
    static void setDataDirectory(std::filesystem::path);
    static void setResourcesDirectory(std::filesystem::path);
};

}
