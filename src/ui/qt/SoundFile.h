#pragma once

#include "base/Result.h"

#include <filesystem>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamril::ui::qt {

// A sound file decoded by libsndfile as it is read (WAV, FLAC, Ogg Vorbis, Opus, MP3), so that
// a call to prayer minutes long is never held whole in memory nor decoded before it starts.
class SoundFile {
public:
    // Why not when the file is missing, unreadable, not audio or holds no sample.
    static Result<std::unique_ptr<SoundFile>> open(const std::filesystem::path& file);
    // Why the file cannot be a reminder's sound, having decoded it to its end: what open()
    // refuses, and also a file cut short, one over maximumBytes or longer than maximumSeconds.
    static std::optional<std::string> check(const std::filesystem::path& file);
    static constexpr std::uintmax_t maximumBytes = std::uintmax_t(256) << 20;
    static constexpr int maximumSeconds = 60 * 60;
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    int channels() const { return m_channels; }
    int sampleRate() const { return m_sampleRate; }
    // Up to `frames` frames of interleaved samples in [-1, 1]; 0 at the end (or at a damaged part).
    size_t read(float* samples, size_t frames);

private:
    explicit SoundFile(void* handle, int channels, int sampleRate);
    void* m_handle;
    int m_channels { 0 };
    int m_sampleRate { 0 };
    long long m_frames { -1 }; // what the file says it holds; -1 when it does not say
    std::vector<float> m_first; // the frame that showed the file holds sound
};

}
