#pragma once

#include "ui/platform/SoundPlayer.h"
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

enum class OutputResult { Played, Stopped };
// The code of an output's error when there is no such output at all, and the next may be tried;
// any other error is an output that refused the sound or broke off, and nothing else is tried.
constexpr int outputUnavailable = 1;

// The sound server (PulseAudio, or PipeWire's PulseAudio service): a stream named for the
// program, its icon and the sound's role, so the desktop's mixer gives it a slider of its own.
// Unavailable when no server answers.
Result<OutputResult> playOnServer(SoundFile& file, const Sound& sound, SoundInterrupt& interrupt);

// ALSA's default device, for a desktop with no sound server.
Result<OutputResult> playOnAlsa(SoundFile& file, const Sound& sound, SoundInterrupt& interrupt);

}
