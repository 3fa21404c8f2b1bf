#pragma once

#include <cstdint>
#include <vector>

namespace tamril {

// The three reminder sounds, synthesised: 16-bit mono samples at `sampleRate`, peaking at half
// of full scale, each starting and ending in silence.
class SoundArt {
public:
    static constexpr int sampleRate = 44100;

    // "0.wav": a slow phrase in a maqam-like scale over a quiet drone.
    static std::vector<int16_t> callToPrayer();
    // "1.wav": two soft bell strokes rising by a fourth.
    static std::vector<int16_t> preDawn();
    // "2.wav": three lighter bell strokes falling to the fifth below.
    static std::vector<int16_t> fastBreaking();
};

} // namespace tamril
