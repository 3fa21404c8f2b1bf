#include "ui/qt/WavSound.h"
#include "app/TemporaryDirectory.h"
#include "ui/qt/QtDesktopNotifier.h"
#include "ui/qt/QtTestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void tag(std::vector<std::uint8_t>& out, const char* name)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(name[i]));
}

struct WavShape {
    std::uint16_t format { 1 };
    std::uint16_t channels { 1 };
    std::uint32_t rate { 22050 };
    std::uint16_t bits { 16 };
    std::uint32_t dataBytes { 8 };
    bool listChunkFirst { false }; // an odd-sized chunk before the samples
    std::uint32_t declaredDataBytes { 0 }; // 0: the true size
};

std::vector<std::uint8_t> wav(const WavShape& shape)
{
    std::vector<std::uint8_t> out;
    tag(out, "RIFF");
    put32(out, 0);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32(out, 16);
    put16(out, shape.format);
    put16(out, shape.channels);
    put32(out, shape.rate);
    put32(out, shape.rate * shape.channels * shape.bits / 8);
    put16(out, static_cast<std::uint16_t>(shape.channels * shape.bits / 8));
    put16(out, shape.bits);
    if (shape.listChunkFirst) {
        tag(out, "LIST");
        put32(out, 3);
        tag(out, "abc"); // three letters and the pad byte
    }
    tag(out, "data");
    put32(out, shape.declaredDataBytes ? shape.declaredDataBytes : shape.dataBytes);
    for (std::uint32_t i = 0; i < shape.dataBytes; ++i)
        out.push_back(static_cast<std::uint8_t>(i + 1));
    return out;
}

TEST(WavSoundTest, ReadsTheFormatAndSamplesOfPcmFiles)
{
    struct Case {
        const char* name;
        WavShape shape;
        bool readable;
        size_t frameBytes;
    };
    const Case cases[] = {
        { "mono 16-bit", {}, true, 8 },
        { "stereo 8-bit at 44.1 kHz", { .channels = 2, .rate = 44100, .bits = 8 }, true, 8 },
        { "a padded chunk before the samples", { .listChunkFirst = true }, true, 8 },
        { "a data size beyond the end is cut to the file", { .declaredDataBytes = 1000 }, true, 8 },
        { "floating-point samples", { .format = 3, .bits = 32 }, false, 0 },
        { "12-bit samples", { .bits = 12 }, false, 0 },
        { "no channels", { .channels = 0 }, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sound = WavSound::parse(wav(c.shape));
        ASSERT_EQ(sound.has_value(), c.readable);
        if (!sound)
            continue;
        EXPECT_EQ(sound->channels, c.shape.channels);
        EXPECT_EQ(sound->sampleRate, static_cast<int>(c.shape.rate));
        EXPECT_EQ(sound->bitsPerSample, c.shape.bits);
        EXPECT_EQ(sound->frames.size(), c.frameBytes);
        EXPECT_EQ(sound->frames.front(), 1);
    }
    EXPECT_FALSE(WavSound::parse({}).has_value());
    auto notRiff = wav({});
    notRiff[0] = 'X';
    EXPECT_FALSE(WavSound::parse(notRiff).has_value());
    auto cut = wav({});
    cut.resize(30); // inside the format chunk
    EXPECT_FALSE(WavSound::parse(cut).has_value());
}

class QtDesktopNotifierTest : public ::testing::Test {
protected:
    // No notification server but ours, if any: none on the desktop the tests run on shows a thing.
    static void SetUpTestSuite()
    {
        test::host();
        bus = new test::PrivateSessionBus;
    }
    static void TearDownTestSuite()
    {
        delete bus;
        bus = nullptr;
    }
    void SetUp() override
    {
        test::host();
        m_folder = tamril::test::makeTemporaryFolder("tamril-qt-notifier");
        std::filesystem::create_directories(m_folder / "resources");
        const auto bytes = wav({ .dataBytes = 2205 * 2 });
        std::ofstream(m_folder / "resources" / "0.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(m_folder / "outside.wav") << "x";
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
    static inline test::PrivateSessionBus* bus { nullptr };
};

// The summary is the program's name whatever the alert's button says ("Ok" on every reminder).
TEST_F(QtDesktopNotifierTest, SummaryIsTheProgramsName)
{
    LocalNotification notification;
    EXPECT_EQ(QtDesktopNotifier::summary(notification), QStringLiteral("تمریل"));
    notification.alertAction = "Ok";
    EXPECT_EQ(QtDesktopNotifier::summary(notification), QStringLiteral("تمریل"));
}

TEST_F(QtDesktopNotifierTest, SoundIsAFileOfTheResourcesOnly)
{
    QtDesktopNotifier notifier(m_folder / "resources");
    LocalNotification notification;
    EXPECT_FALSE(notifier.soundFile(notification));
    notification.soundName = "0.wav";
    EXPECT_EQ(notifier.soundFile(notification), m_folder / "resources" / "0.wav");
    notification.soundName = "1.wav";
    EXPECT_FALSE(notifier.soundFile(notification)) << "missing";
    notification.soundName = "../outside.wav";
    EXPECT_FALSE(notifier.soundFile(notification));
}

// Tests run without a notification server and, mostly, without a sound device: neither is an error.
TEST_F(QtDesktopNotifierTest, ShowsWithoutAServerOrASoundDevice)
{
    if (bus->address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon to run a private session bus";
    QtDesktopNotifier notifier(m_folder / "resources");
    LocalNotification notification { .fireDate = 0, .timeZone = "Asia/Tehran", .alertBody = "اذان صبح به افق تهران",
        .alertAction = "", .soundName = "0.wav", .userInfo = {} };
    const bool shown = notifier.show(notification);
    notifier.show(notification);
    EXPECT_FALSE(shown) << "not shown, so it stays to be shown later";
}

}
