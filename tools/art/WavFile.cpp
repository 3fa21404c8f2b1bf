#include "tools/art/WavFile.h"

namespace tamril {

namespace {

// RIFF is little-endian whatever the machine is.
void put(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

} // namespace

std::string WavFile::encode(const std::vector<int16_t>& samples, int sampleRate)
{
    constexpr uint32_t channels = 1;
    constexpr uint32_t bytesPerSample = 2;
    auto dataSize = static_cast<uint32_t>(samples.size() * bytesPerSample);
    std::string out;
    out.reserve(44 + dataSize);
    out += "RIFF";
    put(out, 36 + dataSize, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2); // PCM
    put(out, channels, 2);
    put(out, static_cast<uint32_t>(sampleRate), 4);
    put(out, static_cast<uint32_t>(sampleRate) * channels * bytesPerSample, 4);
    put(out, channels * bytesPerSample, 2);
    put(out, 8 * bytesPerSample, 2);
    out += "data";
    put(out, dataSize, 4);
    for (int16_t sample : samples)
        put(out, static_cast<uint16_t>(sample), 2);
    return out;
}

} // namespace tamril
