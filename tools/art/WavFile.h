#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamril {

// A canonical RIFF/WAVE file of 16-bit PCM, mono: the form every sound player reads.
class WavFile {
public:
    static std::string encode(const std::vector<int16_t>& samples, int sampleRate);
};

} // namespace tamril
