// `tamril settings` on a fresh data folder with the shipped database, each command a new process.
#include "FixtureDatabase.h"
#include "ProgramRun.h"
#include "TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tamril {
namespace {

class SettingsCommandTest : public ::testing::Test {
protected:
    test::ProgramRun settings(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), { "settings", "--data-dir", dataDir.string(), "--now", "2026-03-21T07:00+03:30" });
        return test::runTamril(arguments);
    }
    test::ProgramRun set(const std::string& key, const std::string& value) { return settings({ "set", key, value }); }
    // The value the listing gives for `key`.
    std::string listed(const std::string& key)
    {
        const auto run = settings({});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const auto at = run.out.find(key + '\t');
        if (at == std::string::npos)
            return "<none>";
        const auto from = at + key.size() + 1;
        return run.out.substr(from, run.out.find('\n', from) - from);
    }

    test::TemporaryDirectory temporary { "tamril-settings" };
    std::filesystem::path dataDir { temporary.path() / "data" };
};

TEST_F(SettingsCommandTest, ListsEveryReminderSettingWithItsValue)
{
    const auto run = settings({});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
        "reminder.dawn\ton\nreminder.noon\ton\nreminder.evening\ton\nreminder.predawn\toff\nreminder.iftar\toff\n"
        "reminder.presunrise\toff\nreminder.prenoon\toff\nsound.call\tdefault\nsound.predawn\tdefault\n"
        "sound.iftar\tdefault\nsound.presunrise\tdefault\nsound.prenoon\tdefault\nvolume\t100\ncalls.expiry\tnever\n");
}

// Each key takes what the settings screen could store, and nothing else; a refused value
// changes nothing and exits with 2.
TEST_F(SettingsCommandTest, TakesWhatTheScreenWouldAndRefusesTheRest)
{
    struct Case {
        const char* key;
        const char* value;
        int exitCode;
        const char* listed; // after it
    };
    const Case cases[] = {
        { "volume", "35", 0, "35" },
        { "volume", "101", 2, "35" },
        { "volume", "-1", 2, "35" },
        { "volume", "half", 2, "35" },
        { "reminder.noon", "off", 0, "off" },
        { "reminder.noon", "15", 2, "off" },
        { "reminder.predawn", "15", 0, "15" },
        { "reminder.predawn", "17", 2, "15" },
        { "reminder.predawn", "65", 2, "15" },
        { "reminder.predawn", "off", 0, "off" },
        { "sound.iftar", "none", 0, "none" },
        { "sound.iftar", "", 2, "none" },
        { "sound.iftar", "default", 0, "default" },
        { "calls.expiry", "server", 0, "server" },
        { "calls.expiry", "soon", 2, "server" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        const auto run = set(c.key, c.value);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.err.empty(), c.exitCode == 0) << run.err;
        EXPECT_EQ(listed(c.key), c.listed);
    }
    for (const auto& arguments : std::vector<std::vector<std::string>> { { "set", "no.such.key", "1" }, { "set", "volume" }, { "get" } }) {
        const auto run = settings(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments[0];
        EXPECT_NE(run.err, "");
    }
}

// A sound file is checked, then copied into the data folder and kept, so that it outlives the
// original; a file that cannot be a sound is refused with why, and nothing changes.
TEST_F(SettingsCommandTest, ASoundFileIsCheckedAndCopied)
{
    const auto original = temporary.path() / "اذان.wav";
    std::filesystem::copy_file(std::filesystem::path(TAMRIL_TEST_RESOURCES_DIR) / "0.wav", original);
    auto run = set("sound.call", original.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::filesystem::path copy = listed("sound.call");
    EXPECT_EQ(copy, std::filesystem::absolute(dataDir / "sounds" / "call" / "اذان.wav"));
    EXPECT_EQ(std::filesystem::file_size(copy), std::filesystem::file_size(original));
    std::filesystem::remove(original);
    EXPECT_TRUE(std::filesystem::exists(copy));

    std::ofstream(temporary.path() / "words.mp3") << "only words\n";
    for (const auto& bad : { temporary.path() / "words.mp3", temporary.path() / "gone.ogg" }) {
        SCOPED_TRACE(bad.string());
        run = set("sound.call", bad.string());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(bad.string()), std::string::npos) << run.err;
        EXPECT_EQ(listed("sound.call"), copy.string());
    }

    // Back to the shipped sound: the copy no setting names goes.
    ASSERT_EQ(set("sound.call", "default").exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(copy));
}

}
}
