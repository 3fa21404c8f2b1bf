// The player against a PulseAudio daemon of the test's own: what reaches its null sink is
// recorded from the sink's monitor and compared with the tone that was played.
#include "ui/qt/DesktopSoundPlayer.h"
#include "app/TemporaryDirectory.h"
#include "ui/qt/PulseServer.h"
#include "ui/qt/QtTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

// One server and one folder of tones serve the whole suite, while each test makes its own player.
// Tests therefore share the server's list of streams and must leave it empty for the next.
class DesktopSoundPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::host();
        server = new test::PulseServer;
        folder = new tamril::test::TemporaryDirectory("tamril-sounds");
        test::writeTone(folder->path() / "660.wav", 660, 1);
        // Sixty times the length of the short tone, so these are still playing while a test
        // queries the server and end through a stop or a replacement. The short one is left to run
        // out.
        test::writeTone(folder->path() / "long440.wav", 440, 60);
        test::writeTone(folder->path() / "long990.wav", 990, 60);
    }
    static void TearDownTestSuite()
    {
        delete server;
        delete folder;
    }
    void SetUp() override
    {
        if (!server->running())
            GTEST_SKIP() << "no pulseaudio to run a sound server of the test's own";
    }
    // GoogleTest calls this after a skip in SetUp as well, so the count is also asked for when no
    // server runs.
    void TearDown() override
    {
        // Each test leaves the server as it found it.
        EXPECT_TRUE(test::waitUntil([] { return server->sinkInputCount() == 0; }));
    }
    static Sound sound(const std::string& file, SoundRole role = SoundRole::Event)
    {
        return { .file = file, .fallback = "660.wav", .volume = 100, .role = role };
    }

    // Static, so the waiting lambdas can use it with an empty capture list.
    static inline test::PulseServer* server { nullptr };
    static inline tamril::test::TemporaryDirectory* folder { nullptr };
};

TEST_F(DesktopSoundPlayerTest, TheSoundReachesTheSoundServer)
{
    DesktopSoundPlayer player(folder->path());
    // Recording starts before the sound and stops after the player reports its end, so the whole
    // tone falls inside it.
    server->startRecording();
    const auto ticket = player.play(sound("660.wav"));
    ASSERT_TRUE(test::waitUntil([&] { return !player.isPlaying(ticket); }));
    const auto recorded = server->stopRecording();
    EXPECT_GT(test::toneShare(recorded, 660), 0.8) << recorded.size() << " samples recorded";
    // The counter-check: a measure that came out high for whatever was recorded would fail here.
    EXPECT_LT(test::toneShare(recorded, 990), 0.1);
}

// The desktop's mixer shows the stream under the program's name and icon, with its role; a
// stop ends the stream.
TEST_F(DesktopSoundPlayerTest, TheStreamNamesTheProgramAndAStopEndsIt)
{
    struct Case {
        SoundRole role;
        const char* property;
    };
    for (const Case c : { Case { SoundRole::Event, "media.role = \"event\"" }, Case { SoundRole::Alarm, "media.role = \"alarm\"" } }) {
        SCOPED_TRACE(c.property);
        DesktopSoundPlayer player(folder->path());
        const auto ticket = player.play(sound("long440.wav", c.role));
        std::string inputs;
        // Each poll overwrites inputs, so the checks below read the very listing that satisfied
        // the wait.
        ASSERT_TRUE(test::waitUntil([&] { return (inputs = server->sinkInputs()).find("long440.wav") != std::string::npos; }));
        EXPECT_NE(inputs.find("application.name = \"تمریل\""), std::string::npos) << inputs;
        EXPECT_NE(inputs.find("application.icon_name = \"tamril\""), std::string::npos) << inputs;
        EXPECT_NE(inputs.find(c.property), std::string::npos) << inputs;
        EXPECT_TRUE(player.isPlaying(ticket));

        player.stop(ticket);
        // The server's list and the player's ticket are two separate states that need not change
        // at the same moment, so each gets its own wait.
        EXPECT_TRUE(test::waitUntil([] { return server->sinkInputCount() == 0; }));
        EXPECT_TRUE(test::waitUntil([&] { return !player.isPlaying(ticket); }));
    }
}

TEST_F(DesktopSoundPlayerTest, ASecondSoundReplacesTheFirst)
{
    DesktopSoundPlayer player(folder->path());
    const auto first = player.play(sound("long440.wav"));
    // The first stream has to be at the server before the second sound starts; otherwise there
    // would be nothing to replace.
    ASSERT_TRUE(test::waitUntil([&] { return server->sinkInputs().find("long440.wav") != std::string::npos; }));
    const auto second = player.play(sound("long990.wav"));
    int most = 0;
    // Every poll also records the highest stream count so far. The wait ends only when the new
    // stream is listed and the old one is not, so the polls cover the changeover.
    ASSERT_TRUE(test::waitUntil([&] {
        const std::string inputs = server->sinkInputs();
        most = std::max(most, server->sinkInputCount());
        return inputs.find("long990.wav") != std::string::npos && inputs.find("long440.wav") == std::string::npos;
    }));
    EXPECT_LE(most, 1) << "two sounds at once";
    EXPECT_FALSE(player.isPlaying(first));
    player.stop(first); // the first's stop no longer stops anything
    EXPECT_TRUE(player.isPlaying(second));
    EXPECT_EQ(server->sinkInputCount(), 1);
    player.stop(second);
}

// A file that cannot be decoded gives way to the shipped sound, with one line that names it.
TEST_F(DesktopSoundPlayerTest, ABadFileGivesWayToTheShippedSound)
{
    const auto bad = folder->path() / "bad";
    // Creates bad itself along with the folder inside it, so it has to come before the files
    // written there.
    std::filesystem::create_directories(bad / "a folder.wav");
    std::ofstream(bad / "empty.wav").flush();
    std::ofstream(bad / "text.mp3") << "not a sound at all, only words\n";
    std::ofstream(bad / "header.wav") << "RIFF\x24\x00\x00\x00WAVEfmt ";
    test::writeTone(bad / "nosample.wav", 440, 0); // a header and no sample
    struct Case {
        const char* name;
        std::filesystem::path file;
    };
    const Case cases[] = {
        { "gone since it was chosen", bad / "gone.ogg" },
        { "empty", bad / "empty.wav" },
        { "not audio", bad / "text.mp3" },
        { "a header cut short", bad / "header.wav" },
        { "no sample", bad / "nosample.wav" },
        { "a folder", bad / "a folder.wav" },
        { "a name leading out of the shipped sounds", "../elsewhere.wav" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopSoundPlayer player(folder->path());
        Sound s = sound(c.file);
        // A long tone, still listed when the server is polled, and a different name from the
        // helper's usual fallback.
        s.fallback = "long990.wav";
        // Captures from before play() until the fallback is heard or the wait gives up. The result
        // is kept in a bool and checked after the capture ends, since a fatal assertion in between
        // would leave stderr captured.
        testing::internal::CaptureStderr();
        const auto ticket = player.play(s);
        const bool fellBack = test::waitUntil([&] { return server->sinkInputs().find("long990.wav") != std::string::npos; });
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(fellBack);
        // One newline means one line: a second message about the same file fails the case.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find(c.file.string()), std::string::npos) << log;
        EXPECT_NE(log.find("long990.wav plays instead"), std::string::npos) << log;
        player.stop(ticket);
        // The next case looks for the same long990.wav, so a stream left over from this one would
        // pass for its fallback.
        ASSERT_TRUE(test::waitUntil([] { return server->sinkInputCount() == 0; }));
    }
}

// A bad file whose shipped sound is gone as well: a line, silence, and no crash.
TEST_F(DesktopSoundPlayerTest, NothingToPlayIsSaid)
{
    DesktopSoundPlayer player(folder->path());
    testing::internal::CaptureStderr();
    const auto ticket = player.play({ .file = "gone.wav", .fallback = "gone too.wav" });
    // Stored, not asserted, so that the capture is ended on either outcome.
    const bool ended = test::waitUntil([&] { return !player.isPlaying(ticket); });
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended);
    EXPECT_NE(log.find("gone.wav cannot be read; no sound plays"), std::string::npos) << log;
}

}
