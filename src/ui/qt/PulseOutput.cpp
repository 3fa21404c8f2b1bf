/*
 * Plays a sound file through a PulseAudio server, on a main loop of its own that is run by the
 * calling thread. playOnServer connects a context, then a stream on it, and then alternates
 * between filling the server's buffer and waiting for events until the file is drained, the stream
 * fails or the interrupt is requested. Loop owns the PulseAudio objects, so an early return
 * releases whatever was made so far.
 */
#include "ui/qt/SoundOutput.h"

#include <pulse/pulseaudio.h>
#include <algorithm>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

namespace tamril::ui::qt {

namespace {

// What the desktop's mixer shows.
constexpr const char* programName = "تمریل";
constexpr const char* iconName = "tamril";
// The server asks for about this much ahead: short enough that a stop is heard at once.
constexpr pa_usec_t bufferedUs = 200 * 1000;

// Released in the reverse order of making: the stream belongs to the context, and the context uses
// the loop's API. The null checks cover a connection that failed halfway.
struct Loop {
    pa_mainloop* loop { pa_mainloop_new() };
    pa_context* context { nullptr };
    pa_stream* stream { nullptr };
    ~Loop()
    {
        if (stream) {
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        if (context) {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        pa_mainloop_free(loop);
    }
    // Blocks until something happens on the connection or pa_mainloop_wakeup is called.
    bool iterate() { return pa_mainloop_iterate(loop, 1, nullptr) >= 0; }
};

// PulseAudio copies the properties into the context or stream, so the list can go at the end of
// the function that filled it.
struct Proplist {
    pa_proplist* list { pa_proplist_new() };
    ~Proplist() { pa_proplist_free(list); }
};

// The context keeps the last error for its streams as well, so stream failures are read from here
// too.
Error serverError(const Loop& loop) { return Error { 0, pa_strerror(pa_context_errno(loop.context)) }; }

// Runs the loop until `ready` says yes or no (none while it waits).
Result<void> await(Loop& loop, const std::function<std::optional<bool>()>& ready)
{
    // The state is asked before the first wait, so one already reached does not block for an event
    // that may not come.
    for (;;) {
        if (const auto answer = ready(); answer) {
            if (!*answer)
                return serverError(loop);
            return {};
        }
        if (!loop.iterate())
            return serverError(loop);
    }
}

Result<void> connectContext(Loop& loop)
{
    Proplist properties;
    pa_proplist_sets(properties.list, PA_PROP_APPLICATION_NAME, programName);
    pa_proplist_sets(properties.list, PA_PROP_APPLICATION_ICON_NAME, iconName);
    pa_proplist_sets(properties.list, PA_PROP_APPLICATION_ID, "tamril");
    loop.context = pa_context_new_with_proplist(pa_mainloop_get_api(loop.loop), programName, properties.list);
    // A server is used if one runs; starting one is the desktop's business, not a reminder's.
    if (!loop.context || pa_context_connect(loop.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return loop.context ? serverError(loop) : Error { 0, "no memory" };
    return await(loop, [&]() -> std::optional<bool> {
        const pa_context_state_t state = pa_context_get_state(loop.context);
        // The states on the way to ready count as good, so a state that is not good means the
        // connection failed or ended.
        if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state))
            return state == PA_CONTEXT_READY;
        return std::nullopt;
    });
}

Result<void> connectStream(Loop& loop, const SoundFile& file, const Sound& sound)
{
    const pa_sample_spec samples { PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(file.sampleRate()),
        static_cast<uint8_t>(file.channels()) };
    pa_channel_map map;
    // Also makes a map for channel counts that have no standard layout.
    pa_channel_map_init_extend(&map, samples.channels, PA_CHANNEL_MAP_DEFAULT);
    Proplist properties;
    pa_proplist_sets(properties.list, PA_PROP_MEDIA_ROLE, sound.role == SoundRole::Alarm ? "alarm" : "event");
    pa_proplist_sets(properties.list, PA_PROP_MEDIA_NAME, sound.file.filename().c_str());
    loop.stream = pa_stream_new_with_proplist(loop.context, sound.file.filename().c_str(), &samples, &map, properties.list);
    if (!loop.stream)
        return serverError(loop);
    pa_buffer_attr buffer;
    // The largest value leaves a field to the server. Only the target length is set: at 48000 Hz
    // in stereo, 200 ms is 9600 frames of 8 bytes, 76800 bytes.
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.tlength = static_cast<uint32_t>(pa_usec_to_bytes(bufferedUs, &samples));
    buffer.prebuf = static_cast<uint32_t>(-1);
    buffer.minreq = static_cast<uint32_t>(-1);
    buffer.fragsize = static_cast<uint32_t>(-1);
    // The setting is clamped to 0 to 100 and scaled in whole numbers: 50 gives 65536 * 50 / 100 =
    // 32768, half of PA_VOLUME_NORM.
    pa_cvolume volume;
    // The percent the mixer shows for the stream is the setting's own.
    pa_cvolume_set(&volume, samples.channels, static_cast<pa_volume_t>(PA_VOLUME_NORM * static_cast<unsigned>(std::clamp(sound.volume, 0, 100)) / 100));
    if (pa_stream_connect_playback(loop.stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, &volume, nullptr) < 0)
        return serverError(loop);
    return await(loop, [&]() -> std::optional<bool> {
        const pa_stream_state_t state = pa_stream_get_state(loop.stream);
        if (state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state))
            return state == PA_STREAM_READY;
        return std::nullopt;
    });
}

}

Result<OutputResult> playOnServer(SoundFile& file, const Sound& sound, SoundInterrupt& interrupt)
{
    Loop loop;
    pa_mainloop* mainloop = loop.loop;
    // A wake-up makes a blocked iterate() return, so the loop below comes round to look at the
    // interrupt.
    interrupt.setWake([mainloop] { pa_mainloop_wakeup(mainloop); });
    struct Unwake {
        SoundInterrupt& interrupt;
        ~Unwake() { interrupt.setWake({}); } // before the loop is freed
    } unwake { interrupt };
    // A server that cannot be reached gets its own code, which tells the caller this apart from a
    // stream that was refused.
    if (auto connected = connectContext(loop); !connected)
        return Error { outputUnavailable, connected.error().message };
    if (auto connected = connectStream(loop, file, sound); !connected)
        return connected.error(); // a server that refuses the sound: nothing else to try

    const size_t frameBytes = sizeof(float) * static_cast<size_t>(file.channels());
    std::vector<float> samples;
    pa_operation* drain = nullptr;
    Result<OutputResult> result = OutputResult::Played;
    for (;;) {
        // Looked at before the stream's state and the drain, so a requested stop is reported as
        // Stopped even if the sound has just ended.
        if (interrupt.requested()) {
            result = OutputResult::Stopped;
            break;
        }
        if (!PA_STREAM_IS_GOOD(pa_stream_get_state(loop.stream))) {
            result = serverError(loop);
            break;
        }
        // The server has played what it was given. The stream's state is checked above, because a
        // lost connection ends the operation as well.
        if (drain && pa_operation_get_state(drain) != PA_OPERATION_RUNNING)
            break;
        // Nothing more is written once draining has begun.
        const size_t writable = drain ? 0 : pa_stream_writable_size(loop.stream);
        if (writable >= frameBytes) {
            // Whole frames only: with 8-byte frames, 1001 writable bytes make 125 frames, and the
            // odd byte is left for a later turn.
            const size_t frames = writable / frameBytes;
            samples.resize(frames * static_cast<size_t>(file.channels()));
            // Zero frames means the end of the file. A short read is written at its own length,
            // and with no free callback the data is copied, so the vector can be reused.
            const size_t got = file.read(samples.data(), frames);
            if (got == 0)
                drain = pa_stream_drain(loop.stream, nullptr, nullptr);
            else
                pa_stream_write(loop.stream, samples.data(), got * frameBytes, nullptr, 0, PA_SEEK_RELATIVE);
            continue;
        }
        if (!loop.iterate())
            break;
    }
    if (drain)
        pa_operation_unref(drain);
    // Disconnecting drops what the server still holds: the sound ends now, not a buffer later.
    return result;
}

}
