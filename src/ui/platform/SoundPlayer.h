#pragma once

#include "ui/platform/LocalNotification.h"
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tamril::ui {

// What a reminder's sound is to the desktop's mixer: a call to prayer is an alarm, a warning an
// event, so that a user may set the two apart.
enum class SoundRole { Event, Alarm };

struct Sound {
    // A file of the user's (an absolute path), or the bare name of one of the shipped sounds.
    std::filesystem::path file;
    // The shipped sound played instead when `file` cannot be decoded.
    std::filesystem::path fallback;
    int volume { 100 }; // percent of the stream's full volume
    SoundRole role { SoundRole::Event };

    // The sound of a reminder: its sound name, and in its user info the keys `interruption`
    // ("alarm"), `volume` (0–100) and `shippedSound` (the fallback when the name is a file of the
    // user's). None when it names no sound.
    static std::optional<Sound> of(const LocalNotification& notification);
};

// Plays one sound at a time, on a thread of its own, through the desktop's sound system: a new
// sound replaces the one that plays, so two never overlap. The host makes one and shares it
// between the window's alerts and the desktop notifications.
class SoundPlayer {
public:
    using Ticket = std::uint64_t; // never 0

    virtual ~SoundPlayer() = default;
    // Returns at once; decoding and playing happen elsewhere.
    virtual Ticket play(const Sound& sound) = 0;
    // Stops that sound if it still plays (or waits to); a later one plays on.
    virtual void stop(Ticket ticket) = 0;
    virtual bool isPlaying(Ticket ticket) const = 0;
    // Why `file` cannot be a reminder's sound (not audio, cut short, empty, huge…), or nothing
    // when it can. Reads the whole file: for the moment a user chooses one, not at a reminder.
    virtual std::optional<std::string> problemWith(const std::filesystem::path& file) const = 0;
};

}
