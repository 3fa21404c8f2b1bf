#include "store/Paths.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace tamril {

namespace {

struct Overrides {
    std::mutex mutex;
    std::filesystem::path dataDirectory;
    std::filesystem::path resourcesDirectory;
};

Overrides& overrides()
{
    static Overrides o;
    return o;
}

std::optional<std::filesystem::path> fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::filesystem::path(value);
}

std::filesystem::path homeDirectory()
{
    if (auto home = fromEnvironment("HOME"))
        return *home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return std::filesystem::current_path();
}

std::optional<std::filesystem::path> executableDirectory()
{
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    return executable.parent_path();
}

bool isDirectory(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}

std::filesystem::path Paths::dataDirectory()
{
    {
        auto& o = overrides();
        std::lock_guard lock(o.mutex);
        if (!o.dataDirectory.empty())
            return o.dataDirectory;
    }
    if (auto dir = fromEnvironment("TAMRIL_DATA_DIR"))
        return *dir;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (auto xdg = fromEnvironment("XDG_DATA_HOME"); xdg && xdg->is_absolute())
        return *xdg / "tamril";
    return homeDirectory() / ".local" / "share" / "tamril";
}

std::filesystem::path Paths::configHome()
{
    // A relative XDG_CONFIG_HOME is invalid and ignored, as XDG_DATA_HOME.
    if (auto xdg = fromEnvironment("XDG_CONFIG_HOME"); xdg && xdg->is_absolute())
        return *xdg;
    return homeDirectory() / ".config";
}

std::vector<std::filesystem::path> Paths::configDirectories()
{
    std::vector<std::filesystem::path> folders;
    const char* value = std::getenv("XDG_CONFIG_DIRS");
    std::string_view list = value && *value ? value : "/etc/xdg";
    while (!list.empty()) {
        const auto colon = list.find(':');
        std::filesystem::path folder(list.substr(0, colon));
        if (folder.is_absolute())
            folders.push_back(folder);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return folders;
}

bool Paths::dataDirectoryChosen()
{
    {
        auto& o = overrides();
        std::lock_guard lock(o.mutex);
        if (!o.dataDirectory.empty())
            return true;
    }
    return fromEnvironment("TAMRIL_DATA_DIR").has_value();
}

std::filesystem::path Paths::resourcesDirectory()
{
    {
        auto& o = overrides();
        std::lock_guard lock(o.mutex);
        if (!o.resourcesDirectory.empty())
            return o.resourcesDirectory;
    }
    if (auto dir = fromEnvironment("TAMRIL_RESOURCES_DIR"))
        return *dir;
    const char* xdgDataDirs = std::getenv("XDG_DATA_DIRS");
    auto candidates = resourcesCandidates(executableDirectory().value_or(std::filesystem::path()),
        xdgDataDirs ? xdgDataDirs : "");
    for (const auto& candidate : candidates)
        if (isDirectory(candidate))
            return candidate;
    return candidates.front();
}

std::vector<std::filesystem::path> Paths::resourcesCandidates(
    const std::filesystem::path& executableDirectory, std::string_view xdgDataDirs)
{
    std::vector<std::filesystem::path> candidates;
    if (!executableDirectory.empty()) {
        std::ifstream marker(executableDirectory / developmentMarker);
        std::string folder;
        if (marker && std::getline(marker, folder) && !folder.empty())
            candidates.push_back(executableDirectory / folder);
        candidates.push_back(executableDirectory.parent_path() / "share" / "tamril");
    }
    // The XDG rules: an unset or empty list means these two; relative entries are ignored.
    if (xdgDataDirs.empty())
        xdgDataDirs = "/usr/local/share/:/usr/share/";
    while (!xdgDataDirs.empty()) {
        auto colon = xdgDataDirs.find(':');
        std::filesystem::path entry(xdgDataDirs.substr(0, colon));
        xdgDataDirs.remove_prefix(colon == std::string_view::npos ? xdgDataDirs.size() : colon + 1);
        if (entry.is_absolute())
            candidates.push_back(entry / "tamril");
    }
    return candidates;
}

void Paths::setDataDirectory(std::filesystem::path path)
{
    auto& o = overrides();
    std::lock_guard lock(o.mutex);
    o.dataDirectory = std::move(path);
}

void Paths::setResourcesDirectory(std::filesystem::path path)
{
    auto& o = overrides();
    std::lock_guard lock(o.mutex);
    o.resourcesDirectory = std::move(path);
}

}
