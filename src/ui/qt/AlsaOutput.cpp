#include "ui/qt/SoundOutput.h"

#include <alsa/asoundlib.h>
#include <algorithm>
#include <vector>

namespace tamril::ui::qt {

namespace {

// ALSA writes its own complaints to standard error; ours is the player's one line.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

}

Result<OutputResult> playOnAlsa(SoundFile& file, const Sound& sound, SoundInterrupt& interrupt)
{
    snd_lib_error_set_handler(quietAlsa);
    snd_pcm_t* pcm = nullptr;
    if (int code = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0); code < 0)
        return Error { outputUnavailable, snd_strerror(code) };
    if (int code = snd_pcm_set_params(pcm, SND_PCM_FORMAT_FLOAT, SND_PCM_ACCESS_RW_INTERLEAVED,
            static_cast<unsigned>(file.channels()), static_cast<unsigned>(file.sampleRate()), 1, 200000);
        code < 0) {
        snd_pcm_close(pcm);
        return Error { outputUnavailable, snd_strerror(code) };
    }
    // Small pieces, so that a stop is heard at once; the volume is ours to apply here.
    const size_t piece = static_cast<size_t>(file.sampleRate() / 20 + 1);
    // Cubed, as the sound server reads a volume's percent, so that a setting sounds alike on both.
    const float share = static_cast<float>(std::clamp(sound.volume, 0, 100)) / 100.0f;
    const float gain = share * share * share;
    std::vector<float> samples(piece * static_cast<size_t>(file.channels()));
    OutputResult result = OutputResult::Played;
    for (;;) {
        if (interrupt.requested()) {
            result = OutputResult::Stopped;
            break;
        }
        const size_t frames = file.read(samples.data(), piece);
        if (frames == 0)
            break;
        if (gain < 1)
            for (float& sample : samples)
                sample *= gain;
        size_t written = 0;
        while (written < frames) {
            snd_pcm_sframes_t count = snd_pcm_writei(pcm, samples.data() + written * static_cast<size_t>(file.channels()),
                frames - written);
            if (count < 0)
                count = snd_pcm_recover(pcm, static_cast<int>(count), 1);
            if (count < 0) {
                snd_pcm_close(pcm);
                return Error { 0, snd_strerror(static_cast<int>(count)) };
            }
            written += static_cast<size_t>(count);
        }
    }
    if (result == OutputResult::Stopped)
        snd_pcm_drop(pcm);
    else
        snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
    return result;
}

}
