// Where installing puts the agent's autostart entry, for the prefixes README names and another;
// the user's own entry, which the reminder settings' switch writes.
#include "TemporaryDirectory.h"

#include "app/Autostart.h"
#include "store/Paths.h"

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
        // Nothing for a user with no city, nothing once the program is gone (the entry, a
        // conffile, stays after a removal).
        EXPECT_NE(text.str().find("\nExec=tamril agent --at-login\n"), std::string::npos);
        EXPECT_NE(text.str().find("\nTryExec=tamril\n"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(root / "usr/local/etc/xdg/autostart"));
    }
}
// The user's choice lives in the autostart files alone: without any, nothing starts; the package's
// entry starts the agent until the user's own says otherwise; turned off, the user's entry is the
// same entry with Hidden=true, and turned on again it starts this very program as the agent of
// the data folder in use, at login.
TEST(AutostartTest, TheSwitchWritesTheUsersOwnEntry)
{
    test::TemporaryDirectory folder("tamril-autostart");
    setenv("XDG_CONFIG_HOME", (folder.path() / "home").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", ("relative:" + (folder.path() / "xdg").string()).c_str(), 1);
    Paths::setDataDirectory(folder.path() / "data");
    EXPECT_EQ(Autostart::userEntry(), folder.path() / "home" / "autostart" / "tamril-agent.desktop");
    EXPECT_FALSE(Autostart::packageEntry());
    EXPECT_FALSE(Autostart::isEnabled()) << "no entry anywhere";

    const auto package = folder.path() / "xdg" / "autostart" / "tamril-agent.desktop";
    std::filesystem::create_directories(package.parent_path());
    std::filesystem::copy_file(std::filesystem::path(TAMRIL_TEST_SOURCE_DIR) / "data" / "tamril-agent.desktop", package);
    EXPECT_EQ(Autostart::packageEntry(), package);
    EXPECT_TRUE(Autostart::isEnabled()) << "the package's entry";

    EXPECT_FALSE(Autostart::setEnabled(false));
    EXPECT_FALSE(Autostart::isEnabled());
    std::ifstream off(Autostart::userEntry());
    std::stringstream offText;
    offText << off.rdbuf();
    EXPECT_NE(offText.str().find("\nHidden=true\n"), std::string::npos) << offText.str();
    EXPECT_TRUE(std::filesystem::exists(package)) << "the package's entry is the package's";

    EXPECT_FALSE(Autostart::setEnabled(true));
    EXPECT_TRUE(Autostart::isEnabled());
    std::ifstream on(Autostart::userEntry());
    std::stringstream onText;
    onText << on.rdbuf();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_NE(onText.str().find("\nHidden=false\n"), std::string::npos) << onText.str();
    EXPECT_NE(onText.str().find("\nTryExec=" + Autostart::quoted(self) + "\n"), std::string::npos) << onText.str();
    EXPECT_NE(onText.str().find("\nExec=" + Autostart::quoted(self) + " agent --at-login --data-dir "
                  + Autostart::quoted((folder.path() / "data").string()) + "\n"),
        std::string::npos)
        << onText.str();
    for (const auto& entry : std::filesystem::directory_iterator(Autostart::userEntry().parent_path()))
        EXPECT_EQ(entry.path().filename(), "tamril-agent.desktop") << "nothing left beside it";

    // A folder that cannot be made: said, and the choice stays as the files have it.
    std::filesystem::remove_all(folder.path() / "home");
    std::ofstream(folder.path() / "home") << "a file where the folder should be";
    EXPECT_TRUE(Autostart::setEnabled(false));
    EXPECT_TRUE(Autostart::isEnabled());

    Paths::setDataDirectory({});
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CONFIG_DIRS");
}

TEST(AutostartTest, AnEntryStartsUnlessHiddenOrTurnedOffAndArgumentsAreQuotedAsDesktopEntriesQuoteThem)
{
    const std::pair<const char*, bool> entries[] = {
        { "[Desktop Entry]\nExec=tamril agent\n", true },
        { "[Desktop Entry]\nHidden=true\n", false },
        { "[Desktop Entry]\nHidden = true\n", false },
        { "[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false },
        { "[Desktop Entry]\nHidden=false\n[Desktop Action x]\nHidden=true\n", true },
        { "[Desktop Entry]\nHiddenness=true\n", true },
    };
    for (auto [text, starts] : entries)
        EXPECT_EQ(Autostart::entryStarts(text), starts) << text;
    const std::pair<const char*, const char*> arguments[] = {
        { "/usr/bin/tamril", "/usr/bin/tamril" },
        { "/home/a b/tamril", "\"/home/a b/tamril\"" },
        { "/d/$HOME", "\"/d/\\\\$HOME\"" },
        { "/d/100%", "\"/d/100%%\"" },
        { "/d/\"q\"", "\"/d/\\\\\"q\\\\\"\"" },
        { "", "\"\"" },
    };
    for (auto [argument, quoted] : arguments)
        EXPECT_EQ(Autostart::quoted(argument), quoted) << argument;
}

}
}
