#pragma once

#include "ui/SoundPlayer.h"
#include "ui/qt/SoundFile.h"
#include <functional>
#include <string>

namespace tamril::ui::qt {

// What stops a sound that plays: asked between pieces; the wake an output sets interrupts its
// wait for the device, from any thread.
class SoundInterrupt {
public:
    virtual ~SoundInterrupt() = default;
    virtual bool requested() const = 0;
    virtual void setWake(std::function<void()> wake) = 0;
};

enum class OutputResult { Played, Stopped, Unavailable };

// The sound server (PulseAudio, or PipeWire's PulseAudio service): a stream named for the
// program, its icon and the sound's role, so the desktop's mixer gives it a slider of its own.
// Unavailable when no server answers; `error` then says why.
OutputResult playOnServer(SoundFile& file, const Sound& sound, SoundInterrupt& interrupt, std::string& error);

// ALSA's default device, for a desktop with no sound server.
OutputResult playOnAlsa(SoundFile& file, const Sound& sound, SoundInterrupt& interrupt, std::string& error);

}
