#pragma once

#include "ui/platform/SoundPlayer.h"

#include <set>
#include <vector>

namespace tamril::test {

// Keeps what it was asked to play and stop; a sound plays until stopped or replaced. Files
// named in `bad` are refused by the check, with `why`.
class RecordingSoundPlayer : public ui::SoundPlayer {
public:
    Ticket play(const ui::Sound& sound) override
    {
        played.push_back(sound);
        playing = static_cast<Ticket>(played.size());
        return playing;
    }
    void stop(Ticket ticket) override
    {
        stopped.push_back(ticket);
        if (playing == ticket)
            playing = 0;
    }
    bool isPlaying(Ticket ticket) const override { return ticket != 0 && ticket == playing; }
    std::optional<std::string> problemWith(const std::filesystem::path& file) const override
    {
        if (bad.count(file.filename().string()))
            return why;
        return std::nullopt;
    }

    std::vector<ui::Sound> played;
    std::vector<Ticket> stopped;
    Ticket playing { 0 };
    std::set<std::string> bad;
    std::string why { "is not a sound" };
};

}
