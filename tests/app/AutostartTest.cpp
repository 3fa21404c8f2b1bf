// Where installing puts the agent's autostart entry, for the prefixes README names and another.
#include "TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace tamril {
namespace {

// `cmake --install` of the autostart component only, below `root` (DESTDIR); its exit status.
int installAutostart(const std::string& prefix, const std::filesystem::path& root)
{
    const pid_t child = fork();
    if (child == 0) {
        setenv("DESTDIR", root.c_str(), 1);
        const std::string log = (root.parent_path() / "install.log").string();
        if (!freopen(log.c_str(), "a", stdout))
            _exit(126);
        execl(TAMRIL_TEST_CMAKE_COMMAND, TAMRIL_TEST_CMAKE_COMMAND, "--install", TAMRIL_TEST_BINARY_DIR, "--component",
            "autostart", "--prefix", prefix.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sessions read /etc/xdg/autostart, not /usr/local/etc: both the package's /usr and README's
// /usr/local put the entry there; another prefix keeps it under its own etc.
TEST(AutostartTest, TheEntryGoesWhereSessionsReadIt)
{
    struct Case {
        const char* prefix;
        const char* entry;
    };
    const Case cases[] = {
        { "/usr", "etc/xdg/autostart/tamril-agent.desktop" },
        { "/usr/local", "etc/xdg/autostart/tamril-agent.desktop" },
        { "/opt/tamril", "opt/tamril/etc/xdg/autostart/tamril-agent.desktop" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        test::TemporaryDirectory folder("tamril-autostart");
        const auto root = folder.path() / "root";
        ASSERT_EQ(installAutostart(c.prefix, root), 0);
        std::ifstream entry(root / c.entry);
        ASSERT_TRUE(entry) << "nothing at " << c.entry;
        std::stringstream text;
        text << entry.rdbuf();
        EXPECT_NE(text.str().find("\nExec=tamril agent\n"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(root / "usr/local/etc/xdg/autostart"));
    }
}

}
}
