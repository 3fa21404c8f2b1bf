// The reminder sounds as a player reads them: format, length, level, silent ends, distinct.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Wav {
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples;
    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0; }
};

uint32_t little(const std::string& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Walks the chunks as a player does, rather than trusting a fixed 44-byte header.
std::optional<Wav> parse(const std::string& bytes)
{
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    if (little(bytes, 4, 4) != bytes.size() - 8)
        return std::nullopt;
    Wav wav;
    bool haveFormat = false, haveData = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        size_t size = little(bytes, at + 4, 4);
        size_t body = at + 8;
        if (body + size > bytes.size())
            return std::nullopt;
        if (id == "fmt " && size >= 16) {
            wav.format = int(little(bytes, body, 2));
            wav.channels = int(little(bytes, body + 2, 2));
            wav.sampleRate = int(little(bytes, body + 4, 4));
            wav.bitsPerSample = int(little(bytes, body + 14, 2));
            if (little(bytes, body + 8, 4) != uint32_t(wav.sampleRate * wav.channels * wav.bitsPerSample / 8)
                || little(bytes, body + 12, 2) != uint32_t(wav.channels * wav.bitsPerSample / 8))
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            for (size_t i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<int16_t>(little(bytes, body + i, 2)));
            haveData = true;
        }
        at = body + size + (size % 2);
    }
    if (!haveFormat || !haveData)
        return std::nullopt;
    return wav;
}

std::string read(const std::string& name)
{
    std::ifstream in(std::string(TAMRIL_TEST_RESOURCES_DIR "/") + name, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

struct Sound {
    const char* file;
    double shortest; // seconds
    double longest;
};

const Sound sounds[] = {
    { "0.wav", 3.0, 5.0 },
    { "1.wav", 1.5, 3.0 },
    { "2.wav", 1.5, 3.0 },
};

void PrintTo(const Sound& sound, std::ostream* out) { *out << sound.file; }

class SoundsTest : public ::testing::TestWithParam<Sound> { };

TEST_P(SoundsTest, IsMonoSixteenBitPcmAtCdRate)
{
    std::string bytes = read(GetParam().file);
    ASSERT_FALSE(bytes.empty()) << GetParam().file << " is missing from " << TAMRIL_TEST_RESOURCES_DIR;
    std::optional<Wav> wav = parse(bytes);
    ASSERT_TRUE(wav) << "not a well-formed RIFF/WAVE file";
    EXPECT_EQ(wav->format, 1);
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->sampleRate, 44100);
    EXPECT_EQ(wav->bitsPerSample, 16);
}

TEST_P(SoundsTest, LastsAsLongAsAReminderShould)
{
    std::optional<Wav> wav = parse(read(GetParam().file));
    ASSERT_TRUE(wav);
    EXPECT_GE(wav->seconds(), GetParam().shortest);
    EXPECT_LE(wav->seconds(), GetParam().longest);
}

TEST_P(SoundsTest, IsAudibleButWellBelowClipping)
{
    std::optional<Wav> wav = parse(read(GetParam().file));
    ASSERT_TRUE(wav);
    int peak = 0;
    for (int16_t sample : wav->samples)
        peak = std::max(peak, std::abs(int(sample)));
    EXPECT_LT(peak, 32767 * 0.8);
    EXPECT_GT(peak, 32767 * 0.2);
}

TEST_P(SoundsTest, StartsAndEndsInSilenceWithoutAClick)
{
    std::optional<Wav> wav = parse(read(GetParam().file));
    ASSERT_TRUE(wav);
    const auto& samples = wav->samples;
    ASSERT_GT(samples.size(), 441u);
    // The first and last millisecond stay near zero: a sound that starts or stops at full level
    // jumps there, and that jump is the click.
    for (size_t i = 0; i < 44; ++i) {
        EXPECT_LE(std::abs(int(samples[i])), 300) << "sample " << i;
        EXPECT_LE(std::abs(int(samples[samples.size() - 1 - i])), 300) << "sample " << i << " from the end";
    }
    EXPECT_LE(std::abs(int(samples.front())), 8);
    EXPECT_LE(std::abs(int(samples.back())), 8);
}

INSTANTIATE_TEST_SUITE_P(Reminders, SoundsTest, ::testing::ValuesIn(sounds),
    [](const auto& info) { return std::string("sound") + info.param.file[0]; });

TEST(Sounds, TheThreeKindsSoundDifferent)
{
    std::vector<std::vector<int16_t>> all;
    for (const Sound& sound : sounds) {
        std::optional<Wav> wav = parse(read(sound.file));
        ASSERT_TRUE(wav) << sound.file;
        all.push_back(wav->samples);
    }
    for (size_t a = 0; a < all.size(); ++a) {
        for (size_t b = a + 1; b < all.size(); ++b) {
            // Over their common length, the louder of the two is not a copy of the other.
            size_t length = std::min(all[a].size(), all[b].size());
            double difference = 0, level = 0;
            for (size_t i = 0; i < length; ++i) {
                double x = all[a][i], y = all[b][i];
                difference += (x - y) * (x - y);
                level += std::max(x * x, y * y);
            }
            EXPECT_GT(difference, 0.5 * level) << sounds[a].file << " and " << sounds[b].file;
        }
    }
}

} // namespace
