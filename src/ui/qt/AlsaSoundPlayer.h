#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace tamril::ui::qt {

// Plays WAV files on ALSA's default device, one after another, on a thread of its own so that
// the event loop never waits for a sound. No sound device is not an error.
class AlsaSoundPlayer {
public:
    AlsaSoundPlayer() = default;
    ~AlsaSoundPlayer(); // stops the sound that plays and drops the queue
    AlsaSoundPlayer(const AlsaSoundPlayer&) = delete;
    AlsaSoundPlayer& operator=(const AlsaSoundPlayer&) = delete;

    void play(const std::filesystem::path& file);

private:
    void run();
    void playOne(const std::filesystem::path& file);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::filesystem::path> m_queue;
    bool m_stopping { false };
    std::thread m_thread;
};

}
