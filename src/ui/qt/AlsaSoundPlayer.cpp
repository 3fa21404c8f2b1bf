#include "ui/qt/AlsaSoundPlayer.h"

#include "ui/qt/WavSound.h"
#include <string>

#include <alsa/asoundlib.h>
#include <atomic>
#include <cstdio>
#include <system_error>

namespace tamril::ui::qt {

namespace {

// ALSA writes its own complaints to standard error; ours is the one line below.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

std::atomic<bool> loggedNoDevice { false };

void logOnce(std::atomic<bool>& logged, const std::string& message)
{
    if (!logged.exchange(true))
        std::fprintf(stderr, "tamril: %s\n", message.c_str());
}

}

AlsaSoundPlayer::~AlsaSoundPlayer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void AlsaSoundPlayer::play(const std::filesystem::path& file)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(file);
        if (!m_thread.joinable()) {
            try {
                m_thread = std::thread([this] { run(); });
            } catch (const std::system_error& error) {
                // The reminder is shown all the same; playing here would hold up the event loop.
                m_queue.clear();
                static std::atomic<bool> loggedNoThread { false };
                logOnce(loggedNoThread, std::string("no thread to play the sound on (") + error.what() + "); not played");
                return;
            }
        }
    }
    m_wake.notify_all();
}

void AlsaSoundPlayer::run()
{
    for (;;) {
        std::filesystem::path file;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            file = std::move(m_queue.front());
            m_queue.pop_front();
        }
        playOne(file);
    }
}

void AlsaSoundPlayer::playOne(const std::filesystem::path& file)
{
    static std::atomic<bool> loggedBadFile { false };
    const auto sound = WavSound::load(file);
    if (!sound) {
        logOnce(loggedBadFile, "cannot play the sound " + file.string());
        return;
    }
    snd_pcm_format_t format = SND_PCM_FORMAT_S16_LE;
    switch (sound->bitsPerSample) {
    case 8: format = SND_PCM_FORMAT_U8; break;
    case 24: format = SND_PCM_FORMAT_S24_3LE; break;
    case 32: format = SND_PCM_FORMAT_S32_LE; break;
    default: break;
    }

    snd_lib_error_set_handler(quietAlsa);
    snd_pcm_t* pcm = nullptr;
    if (int error = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0); error < 0) {
        logOnce(loggedNoDevice, std::string("no sound device (") + snd_strerror(error) + ")");
        return;
    }
    if (int error = snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED,
            static_cast<unsigned>(sound->channels), static_cast<unsigned>(sound->sampleRate), 1, 200000);
        error < 0) {
        logOnce(loggedNoDevice, std::string("the sound device refuses the sound (") + snd_strerror(error) + ")");
        snd_pcm_close(pcm);
        return;
    }
    const size_t frameBytes = static_cast<size_t>(sound->channels) * static_cast<size_t>(sound->bitsPerSample / 8);
    const size_t frameCount = sound->frames.size() / frameBytes;
    size_t written = 0;
    while (written < frameCount) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
        }
        // Small pieces, so that stopping is quick.
        const size_t piece = std::min<size_t>(frameCount - written, static_cast<size_t>(sound->sampleRate / 20 + 1));
        snd_pcm_sframes_t result = snd_pcm_writei(pcm, sound->frames.data() + written * frameBytes, piece);
        if (result < 0)
            result = snd_pcm_recover(pcm, static_cast<int>(result), 1);
        if (result < 0) {
            logOnce(loggedNoDevice, std::string("the sound stopped (") + snd_strerror(static_cast<int>(result)) + ")");
            break;
        }
        written += static_cast<size_t>(result);
    }
    bool stopping;
    {
        std::lock_guard lock(m_mutex);
        stopping = m_stopping;
    }
    if (stopping)
        snd_pcm_drop(pcm);
    else
        snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
}

}
