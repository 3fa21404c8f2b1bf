#include "ui/qt/DesktopSoundPlayer.h"

#include "ui/qt/SoundOutput.h"
#include <atomic>
#include <cstdio>
#include <system_error>

namespace tamril::ui::qt {

namespace {

void log(const std::string& message)
{
    std::fprintf(stderr, "tamril: %s\n", message.c_str());
}

void logOnce(std::atomic<bool>& logged, const std::string& message)
{
    if (!logged.exchange(true))
        log(message);
}

std::atomic<bool> loggedNoDevice { false };
std::atomic<bool> loggedRefused { false };
std::atomic<bool> loggedNoThread { false };

}

// A sound stops when it is stopped, replaced, or the player goes.
class DesktopSoundPlayer::Interrupt final : public SoundInterrupt {
public:
    Interrupt(DesktopSoundPlayer& player, Ticket ticket)
        : m_player(player)
        , m_ticket(ticket)
    {
    }
    bool requested() const override
    {
        std::lock_guard lock(m_player.m_mutex);
        return m_player.m_stopping || m_player.m_playing != m_ticket || m_player.m_waiting;
    }
    void setWake(std::function<void()> wake) override
    {
        std::lock_guard lock(m_player.m_mutex);
        m_player.m_wake = std::move(wake);
    }

private:
    DesktopSoundPlayer& m_player;
    Ticket m_ticket;
};

DesktopSoundPlayer::DesktopSoundPlayer(std::filesystem::path resourcesDirectory)
    : m_resources(std::move(resourcesDirectory))
{
}

DesktopSoundPlayer::~DesktopSoundPlayer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_waiting.reset();
        wake();
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

SoundPlayer::Ticket DesktopSoundPlayer::play(const Sound& sound)
{
    Ticket ticket;
    {
        std::lock_guard lock(m_mutex);
        ticket = ++m_last;
        m_waiting.emplace(ticket, sound);
        wake(); // the one that plays gives way
        if (!m_thread.joinable()) {
            try {
                m_thread = std::thread([this] { run(); });
            } catch (const std::system_error& error) {
                // The reminder is shown all the same; playing here would hold up the event loop.
                m_waiting.reset();
                logOnce(loggedNoThread, std::string("no thread to play the sound on (") + error.what() + "); not played");
                return ticket;
            }
        }
    }
    m_changed.notify_all();
    return ticket;
}

void DesktopSoundPlayer::stop(Ticket ticket)
{
    std::lock_guard lock(m_mutex);
    if (m_waiting && m_waiting->first == ticket)
        m_waiting.reset();
    if (m_playing == ticket) {
        m_playing = 0;
        wake();
    }
}

bool DesktopSoundPlayer::isPlaying(Ticket ticket) const
{
    std::lock_guard lock(m_mutex);
    return ticket != 0 && (m_playing == ticket || (m_waiting && m_waiting->first == ticket));
}

std::optional<std::string> DesktopSoundPlayer::problemWith(const std::filesystem::path& file) const
{
    return SoundFile::check(file);
}

void DesktopSoundPlayer::wake()
{
    if (m_wake)
        m_wake();
}

std::optional<std::filesystem::path> DesktopSoundPlayer::resolve(const std::filesystem::path& file) const
{
    if (file.is_absolute())
        return file;
    // A bare name of the resources folder, nothing that leads out of it.
    if (file.empty() || file.has_parent_path() || file == "." || file == "..")
        return std::nullopt;
    return m_resources / file;
}

void DesktopSoundPlayer::run()
{
    for (;;) {
        Sound sound;
        Ticket ticket;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping || m_waiting; });
            if (m_stopping)
                return;
            ticket = m_waiting->first;
            sound = std::move(m_waiting->second);
            m_waiting.reset();
            m_playing = ticket;
        }
        playOne(sound, ticket);
        std::lock_guard lock(m_mutex);
        if (m_playing == ticket)
            m_playing = 0;
    }
}

void DesktopSoundPlayer::playOne(const Sound& sound, Ticket ticket)
{
    const auto path = resolve(sound.file);
    auto opened = path ? SoundFile::open(*path) : Error { 0, "is not a sound of this program" };
    Sound played = sound; // the mixer names the file that plays
    if (!opened) {
        const auto fallback = resolve(sound.fallback);
        std::unique_ptr<SoundFile> shipped;
        if (fallback && fallback != path)
            shipped = SoundFile::open(*fallback).valueOr(nullptr);
        log("the sound " + sound.file.string() + " " + opened.error().message
            + (shipped ? "; the shipped sound " + sound.fallback.string() + " plays instead" : "; no sound plays"));
        if (!shipped)
            return;
        opened = std::move(shipped);
        played.file = sound.fallback;
    }
    SoundFile& file = **opened;
    Interrupt interrupt(*this, ticket);
    const auto onServer = playOnServer(file, played, interrupt);
    if (!onServer && onServer.error().code != outputUnavailable)
        logOnce(loggedRefused, "the sound server refused the sound (" + onServer.error().message + ")");
    if (!onServer && onServer.error().code == outputUnavailable) {
        const auto onDevice = playOnAlsa(file, played, interrupt);
        if (!onDevice && onDevice.error().code == outputUnavailable)
            logOnce(loggedNoDevice, "no sound server (" + onServer.error().message + ") and no sound device ("
                    + onDevice.error().message + "); reminders are silent");
    }
}

}
