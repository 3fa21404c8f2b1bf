#include "store/Paths.h"

#include <cstdlib>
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
    if (auto exeDir = executableDirectory()) {
        if (isDirectory(*exeDir / "resources"))
            return *exeDir / "resources";
        if (auto installed = exeDir->parent_path() / "share" / "tamril"; isDirectory(installed))
            return installed;
    }
    return TAMRIL_BUILD_RESOURCES_DIR;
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
