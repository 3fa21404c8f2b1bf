// Decoding by libsndfile: the RIFF shapes the shipped and the users' WAV files take, and the
// other formats a user may choose, each read back as the tone that was written.
#include "ui/qt/SoundFile.h"
#include "app/TemporaryDirectory.h"
#include "ui/qt/PulseServer.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <sndfile.h>
#include <vector>

using namespace tamril::ui::qt;

namespace {

// Least significant byte first, as RIFF stores its numbers: 22050, which is 0x5622, goes out as 22
// 56 00 00.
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
// Takes exactly four characters and no terminator of its own, so a shorter name needs its padding
// spelled out, as in "fmt " with its space.
void tag(std::vector<std::uint8_t>& out, const char* name)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(name[i]));
}

// The defaults alone make a readable file: eight bytes of 16-bit mono are four frames. A case
// names just the fields in which it differs.
struct WavShape {
    std::uint16_t format { 1 };
    std::uint16_t channels { 1 };
    std::uint32_t rate { 22050 };
    std::uint16_t bits { 16 };
    std::uint32_t dataBytes { 8 };
    bool listChunkFirst { false }; // an odd-sized chunk before the samples
    std::uint32_t declaredDataBytes { 0 }; // 0: the true size
};

// Lays the file out chunk by chunk in memory. The fields are written as given, with no check that
// they agree, so a case can describe a file no sound program would write.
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
    // Bytes a second, then bytes a frame: the defaults give 22050 × 1 × 16 / 8 = 44100 and 1 × 16
    // / 8 = 2. Multiplying first keeps the division exact.
    put32(out, shape.rate * shape.channels * shape.bits / 8);
    put16(out, static_cast<std::uint16_t>(shape.channels * shape.bits / 8));
    put16(out, shape.bits);
    if (shape.listChunkFirst) {
        tag(out, "LIST");
        // The size says three though four bytes follow: RIFF chunks begin at even offsets, and the
        // pad byte is not counted. A reader that skips three bytes would look for the data chunk
        // one byte too early.
        put32(out, 3);
        tag(out, "abc"); // three letters and the pad byte
    }
    tag(out, "data");
    // A declared size changes the header alone; the loop below still writes dataBytes bytes, so
    // 1000 can be promised over 8.
    put32(out, shape.declaredDataBytes ? shape.declaredDataBytes : shape.dataBytes);
    // Counts up from 1 and wraps to 0 after 255; the tests that use these bytes look at lengths,
    // not at values.
    for (std::uint32_t i = 0; i < shape.dataBytes; ++i)
        out.push_back(static_cast<std::uint8_t>(i + 1));
    return out;
}

// Collects the interleaved samples until a read gives no frames. The size of the result is
// therefore frames times channels.
std::vector<float> readAll(SoundFile& sound)
{
    std::vector<float> samples;
    std::vector<float> piece(4096 * static_cast<size_t>(sound.channels()));
    // read() counts in frames, the vector in samples, hence the factor: 4 stereo frames add 8
    // samples. The last piece may be short, so just the part filled is copied.
    while (const size_t frames = sound.read(piece.data(), 4096))
        samples.insert(samples.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(frames * static_cast<size_t>(sound.channels())));
    return samples;
}

TEST(SoundFileTest, ReadsTheShapesOfWavFiles)
{
    struct Case {
        const char* name;
        WavShape shape;
        bool readable;
        size_t frames;
    };
    // Frames are the data bytes over the bytes of one frame: 8 / (2 × 1) = 4 for stereo 8-bit, 8 /
    // (1 × 4) = 2 for 32-bit mono.
    const Case cases[] = {
        { "mono 16-bit", {}, true, 4 },
        { "stereo 8-bit at 44.1 kHz", { .channels = 2, .rate = 44100, .bits = 8 }, true, 4 },
        { "a padded chunk before the samples", { .listChunkFirst = true }, true, 4 },
        { "a data size beyond the end is cut to the file", { .declaredDataBytes = 1000 }, true, 4 },
        { "floating-point samples", { .format = 3, .bits = 32 }, true, 2 },
        { "no channels", { .channels = 0 }, false, 0 },
        { "no samples", { .dataBytes = 0 }, false, 0 },
    };
    tamril::test::TemporaryDirectory folder("tamril-wav");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = wav(c.shape);
        // The stream is a temporary, closed at the end of this statement, so the bytes are on the
        // disk before open() reads them. Truncating clears the previous case's file of the same
        // name.
        std::ofstream(folder.path() / "a.wav", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        auto opened = SoundFile::open(folder.path() / "a.wav");
        // A mismatch ends the test here, so a file that did not open below this point is one that
        // was meant to be refused.
        ASSERT_EQ(opened.ok(), c.readable) << (opened ? "it opened" : opened.error().message);
        if (!opened)
            continue;
        const auto& sound = *opened;
        EXPECT_EQ(sound->channels(), c.shape.channels);
        EXPECT_EQ(sound->sampleRate(), static_cast<int>(c.shape.rate));
        EXPECT_EQ(readAll(*sound).size(), c.frames * c.shape.channels);
    }
}

TEST(SoundFileTest, DecodesEveryFormatAUserMayChoose)
{
    struct Case {
        const char* name;
        int format;
    };
    const Case cases[] = {
        { "a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16 },
        { "a.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS },
        { "a.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS },
        { "a.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III },
    };
    tamril::test::TemporaryDirectory folder("tamril-formats");
    constexpr int rate = 48000;
    // Two seconds of mono at half of full scale, which leaves lossy encoders room to overshoot
    // without clipping.
    std::vector<float> tone(rate * 2);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 660 * static_cast<double>(i) / rate));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SF_INFO info { .frames = 0, .samplerate = rate, .channels = 1, .format = c.format, .sections = 0, .seekable = 0 };
        SNDFILE* out = sf_open((folder.path() / c.name).c_str(), SFM_WRITE, &info);
        // With no handle to ask, sf_strerror(nullptr) tells why the last open failed, for instance
        // a libsndfile built without that encoder.
        ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
        sf_writef_float(out, tone.data(), static_cast<sf_count_t>(tone.size()));
        // Closing finishes the file, header included; it has to come before the file is opened for
        // reading.
        sf_close(out);

        auto opened = SoundFile::open(folder.path() / c.name);
        ASSERT_TRUE(opened) << opened.error().message;
        const auto& sound = *opened;
        EXPECT_EQ(sound->channels(), 1);
        EXPECT_EQ(sound->sampleRate(), rate);
        const auto samples = readAll(*sound);
        // Lossy formats may add or lose samples at the ends, so the length has a tolerance: more
        // than 86400 of the 96000 written. For the same reason the tone is looked for, not the
        // exact samples.
        EXPECT_GT(samples.size(), tone.size() * 9 / 10);
        EXPECT_GT(test::toneShare(samples, 660), 0.8);
    }
}

}

// What a user may choose: a whole file of any format passes; the bad ones are each refused with
// why, before anything is kept.
TEST(SoundFileTest, ACheckRefusesWhatCouldNotSoundAReminder)
{
    tamril::test::TemporaryDirectory folder("tamril-check");
    const auto at = [&](const char* name) { return folder.path() / name; };
    constexpr int rate = 48000;
    std::vector<float> tone(rate * 3, 0.25f);
    SF_INFO info { .frames = 0, .samplerate = rate, .channels = 1, .format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16, .sections = 0, .seekable = 0 };
    SNDFILE* out = sf_open(at("whole.flac").c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    sf_writef_float(out, tone.data(), static_cast<sf_count_t>(tone.size()));
    sf_close(out);
    std::filesystem::copy_file(at("whole.flac"), at("cut.flac"));
    // The start of the file, where FLAC states the full length, survives, while half of the bytes
    // behind it are gone.
    std::filesystem::resize_file(at("cut.flac"), std::filesystem::file_size(at("whole.flac")) / 2);
    test::writeTone(at("whole.wav"), 440, 1);
    std::ofstream(at("empty.wav")).flush();
    std::ofstream(at("words.mp3")) << "not a sound at all, only words\n";
    std::filesystem::create_directory(at("folder.wav"));
    // Sparse: its size is all that is read.
    std::ofstream(at("huge.wav")).flush();
    std::filesystem::resize_file(at("huge.wav"), SoundFile::maximumBytes + 1);
    // Sixty-one minutes of 8-bit mono at 1 kHz: small, but longer than a reminder's sound may be.
    const auto longBytes = wav({ .rate = 1000, .bits = 8, .dataBytes = 61 * 60 * 1000 });
    std::ofstream(at("long.wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(longBytes.data()), static_cast<std::streamsize>(longBytes.size()));

    struct Case {
        const char* file;
        const char* problem; // nullptr: no problem
    };
    // gone.ogg is never made above: it stands for a path with nothing at it.
    const Case cases[] = {
        { "whole.flac", nullptr },
        { "whole.wav", nullptr },
        { "cut.flac", "is cut short" },
        { "empty.wav", "is not a sound" },
        { "words.mp3", "is not a sound" },
        { "gone.ogg", "cannot be read" },
        { "folder.wav", "is not a file" },
        { "huge.wav", "is too large" },
        { "long.wav", "lasts longer than 60 minutes" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto problem = SoundFile::check(at(c.file));
        if (!c.problem) {
            EXPECT_FALSE(problem) << *problem;
            continue;
        }
        ASSERT_TRUE(problem);
        // A fragment is enough, so the message may name the file or add detail without breaking
        // the test.
        EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }
}
