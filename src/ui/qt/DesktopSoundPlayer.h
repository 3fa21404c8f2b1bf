#pragma once

#include "ui/platform/SoundPlayer.h"
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace tamril::ui::qt {

// The sound player of the desktop: decodes with libsndfile as it plays, on a thread of its own,
// through the sound server, or ALSA's default device when no server runs. A file that cannot
// be decoded gives way to the shipped sound, with one line on standard error.
// libpulse itself rather than libcanberra or GStreamer: libcanberra loads a sound whole into the
// server's cache before it plays (minutes of a call to prayer), GStreamer brings a pipeline and
// its plugins for one stream; libpulse gives the stream's properties and a stop that drops what
// the server holds at once, and libsndfile decodes the formats users have.
class DesktopSoundPlayer final : public SoundPlayer {
public:
    explicit DesktopSoundPlayer(std::filesystem::path resourcesDirectory);
    ~DesktopSoundPlayer() override; // stops the sound that plays
    DesktopSoundPlayer(const DesktopSoundPlayer&) = delete;
    DesktopSoundPlayer& operator=(const DesktopSoundPlayer&) = delete;

    Ticket play(const Sound& sound) override;
    void stop(Ticket ticket) override;
    bool isPlaying(Ticket ticket) const override;
    std::optional<std::string> problemWith(const std::filesystem::path& file) const override;

    // Where a sound's name leads: a shipped sound's bare name to the resources folder.
    std::optional<std::filesystem::path> resolve(const std::filesystem::path& file) const;

private:
    class Interrupt;
    void run();
    void playOne(const Sound& sound, Ticket ticket);
    void wake(); // under m_mutex

    std::filesystem::path m_resources;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    Ticket m_last { 0 };
    std::optional<std::pair<Ticket, Sound>> m_waiting;
    Ticket m_playing { 0 };
    std::function<void()> m_wake; // the output's, while it waits for the device
    bool m_stopping { false };
    std::thread m_thread;
};

}
