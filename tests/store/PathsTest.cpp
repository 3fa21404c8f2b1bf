#include "store/Paths.h"

#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace tamril {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts it back afterwards.
class Environment {
public:
    Environment(const char* name, const char* value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(PathsTest, DataDirectoryFollowsXdgAndHome)
{
    Environment noOverride("TAMRIL_DATA_DIR", nullptr);
    Environment home("HOME", "/home/someone");
    {
        Environment xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(Paths::dataDirectory(), fs::path("/home/someone/.local/share/tamril"));
        EXPECT_EQ(Paths::documentsDirectory(), fs::path("/home/someone/.local/share/tamril/Documents"));
    }
    {
        Environment xdg("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(Paths::dataDirectory(), fs::path("/srv/data/tamril"));
    }
    {
        Environment xdg("XDG_DATA_HOME", "");
        EXPECT_EQ(Paths::dataDirectory(), fs::path("/home/someone/.local/share/tamril"));
    }
    {
        Environment xdg("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(Paths::dataDirectory(), fs::path("/home/someone/.local/share/tamril"));
    }
}

TEST(PathsTest, TheOptionBeatsTheVariableWhichBeatsXdg)
{
    Environment xdg("XDG_DATA_HOME", "/srv/data");
    Environment variable("TAMRIL_DATA_DIR", "/tmp/tamril-variable");
    EXPECT_EQ(Paths::dataDirectory(), fs::path("/tmp/tamril-variable"));
    Paths::setDataDirectory("/tmp/tamril-option");
    EXPECT_EQ(Paths::documentsDirectory(), fs::path("/tmp/tamril-option/Documents"));
    Paths::setDataDirectory({});
    EXPECT_EQ(Paths::dataDirectory(), fs::path("/tmp/tamril-variable"));
}

TEST(PathsTest, TheOptionBeatsTheResourcesVariableWhichBeatsTheSearch)
{
    Environment variable("TAMRIL_RESOURCES_DIR", "/opt/res");
    EXPECT_EQ(Paths::resourcesDirectory(), fs::path("/opt/res"));
    Paths::setResourcesDirectory("/opt/option");
    EXPECT_EQ(Paths::resourcesDirectory(), fs::path("/opt/option"));
    Paths::setResourcesDirectory({});
}

TEST(PathsTest, ResourcesAreLookedForBesideTheProgramThenInXdgDataDirs)
{
    // BIN is the program's folder, SHARE the share/tamril beside its parent.
    struct Case {
        const char* xdgDataDirs;
        const char* marker; // nullptr: no marker beside the program
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { "", nullptr, { "SHARE", "/usr/local/share/tamril", "/usr/share/tamril" } },
        { "/a:relative/b::/c/", nullptr, { "SHARE", "/a/tamril", "/c/tamril" } },
        { "/a", "resources", { "BIN/resources", "SHARE", "/a/tamril" } },
        { "/a", "../build/resources\n", { "BIN/../build/resources", "SHARE", "/a/tamril" } },
        { "/a", "", { "SHARE", "/a/tamril" } },
    };
    for (const auto& c : cases) {
        test::TemporaryDirectory bin;
        if (c.marker)
            std::ofstream(bin.path() / Paths::developmentMarker) << c.marker;
        std::vector<fs::path> expected;
        for (const auto& path : c.expected) {
            if (path == "SHARE")
                expected.push_back(bin.path().parent_path() / "share" / "tamril");
            else if (path.starts_with("BIN/"))
                expected.push_back(bin.path() / path.substr(4));
            else
                expected.emplace_back(path);
        }
        EXPECT_EQ(Paths::resourcesCandidates(bin.path(), c.xdgDataDirs), expected)
            << "XDG_DATA_DIRS=" << c.xdgDataDirs << ", marker " << (c.marker ? c.marker : "none");
    }
}

TEST(PathsTest, TheFirstResourcesFolderThatExistsIsTaken)
{
    Environment variable("TAMRIL_RESOURCES_DIR", nullptr);
    test::TemporaryDirectory dir;
    fs::create_directories(dir.path() / "second" / "tamril");
    fs::create_directories(dir.path() / "third" / "tamril");
    const std::string dirs = (dir.path() / "first").string() + ":" + (dir.path() / "second").string() + ":"
        + (dir.path() / "third").string();
    {
        Environment xdg("XDG_DATA_DIRS", dirs.c_str());
        EXPECT_EQ(Paths::resourcesDirectory(), dir.path() / "second" / "tamril");
    }
    // Nothing anywhere: the place beside the program, so that the error names where they belong.
    Environment xdg("XDG_DATA_DIRS", (dir.path() / "first").c_str());
    EXPECT_EQ(Paths::resourcesDirectory().filename(), "tamril");
    EXPECT_EQ(Paths::resourcesDirectory().parent_path().filename(), "share");
}

}
}
