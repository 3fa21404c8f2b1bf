#include "ui/qt/WavSound.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tamril::ui::qt {

namespace {

std::uint32_t readLE32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t readLE16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}

std::optional<WavSound> WavSound::parse(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    WavSound sound;
    bool haveFormat = false;
    size_t offset = 12;
    while (offset + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + offset;
        const std::uint32_t size = readLE32(chunk + 4);
        const size_t body = offset + 8;
        const size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || available < 16)
                return std::nullopt;
            const std::uint8_t* fmt = bytes.data() + body;
            const std::uint16_t format = readLE16(fmt);
            // 0xFFFE (extensible) carries plain PCM in these files as well.
            if (format != 1 && format != 0xFFFE)
                return std::nullopt;
            sound.channels = readLE16(fmt + 2);
            sound.sampleRate = static_cast<int>(readLE32(fmt + 4));
            sound.bitsPerSample = readLE16(fmt + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return std::nullopt;
            const size_t length = std::min<size_t>(size, available);
            sound.frames.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                bytes.begin() + static_cast<std::ptrdiff_t>(body + length));
            const bool supported = sound.channels >= 1 && sound.channels <= 8 && sound.sampleRate > 0
                && (sound.bitsPerSample == 8 || sound.bitsPerSample == 16 || sound.bitsPerSample == 24 || sound.bitsPerSample == 32);
            if (!supported)
                return std::nullopt;
            return sound;
        }
        // Chunks are padded to an even length.
        offset = body + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<WavSound> WavSound::load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(bytes);
}

}
