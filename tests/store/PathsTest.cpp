#include "store/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

TEST(PathsTest, ResourcesDirectory)
{
    {
        Environment variable("TAMRIL_RESOURCES_DIR", nullptr);
        // A test binary has no resources/ beside it, so the build's own folder is found.
        EXPECT_EQ(Paths::resourcesDirectory(), fs::path(TAMRIL_TEST_RESOURCES_DIR));
    }
    Environment variable("TAMRIL_RESOURCES_DIR", "/opt/res");
    EXPECT_EQ(Paths::resourcesDirectory(), fs::path("/opt/res"));
    Paths::setResourcesDirectory("/opt/option");
    EXPECT_EQ(Paths::resourcesDirectory(), fs::path("/opt/option"));
    Paths::setResourcesDirectory({});
}

}
}
