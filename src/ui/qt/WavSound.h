#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tamril::ui::qt {

// PCM samples of a WAV file, as its RIFF header describes them.
struct WavSound {
    int channels { 0 };
    int sampleRate { 0 };
    int bitsPerSample { 0 };
    std::vector<std::uint8_t> frames;
    static std::optional<WavSound> parse(const std::vector<std::uint8_t>& bytes);
    static std::optional<WavSound> load(const std::filesystem::path& file);
};

}
