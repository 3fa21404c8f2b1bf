// The reminder's sound against a PulseAudio daemon of the bench's own (a null sink): how long
// from play() to its first sample coming back from the sink's monitor (an upper bound of its
// reaching the server), how long from stop() to silence there, and how late the event loop's timers run while a three-minute Opus
// file plays (decoded as it plays, on the player's thread).
#include "ui/qt/DesktopSoundPlayer.h"
#include "ui/qt/SoundFile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using tamril::ui::Sound;
using tamril::ui::qt::DesktopSoundPlayer;

struct Server {
    std::filesystem::path folder;
    pid_t pid { -1 };
    Server()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tamril-bench-sound-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        const auto socket = folder / "native";
        std::ofstream(folder / "daemon.pa") << "load-module module-null-sink sink_name=bench rate=48000\n"
                                            << "load-module module-native-protocol-unix auth-anonymous=1 socket="
                                            << socket.string() << "\nset-default-sink bench\n";
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        ::setenv("PULSE_RUNTIME_PATH", folder.c_str(), 1);
        const std::string script = (folder / "daemon.pa").string();
        const char* argv[] = { "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
            "--log-level=error", "-F", script.c_str(), nullptr };
        posix_spawnp(&pid, "pulseaudio", nullptr, nullptr, const_cast<char**>(argv), environ);
        ::setenv("PULSE_SERVER", ("unix:" + socket.string()).c_str(), 1);
        while (!std::filesystem::exists(socket))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~Server()
    {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        std::filesystem::remove_all(folder);
    }
};

void write(const std::filesystem::path& file, int format, double seconds)
{
    constexpr int rate = 48000;
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    std::vector<float> samples(rate);
    for (double done = 0; done < seconds; done += 1) {
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 660 * static_cast<double>(i) / rate));
        sf_writef_float(out, samples.data(), rate);
    }
    sf_close(out);
}

// The null sink's monitor, mono floats, a millisecond a read; nothing (the run skipped) when
// the server refuses it.
pa_simple* openMonitor(benchmark::State& state)
{
    const pa_sample_spec samples { PA_SAMPLE_FLOAT32NE, 48000, 1 };
    pa_buffer_attr buffer {};
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.fragsize = 48000 / 1000 * sizeof(float);
    int error = 0;
    pa_simple* monitor = pa_simple_new(nullptr, "bench", PA_STREAM_RECORD, "bench.monitor", "monitor", &samples, nullptr,
        &buffer, &error);
    if (!monitor)
        state.SkipWithError(pa_strerror(error));
    return monitor;
}

void report(benchmark::State& state, const char* name, std::vector<double>& latencies)
{
    std::sort(latencies.begin(), latencies.end());
    state.counters[std::string(name) + "_median_ms"] = latencies[latencies.size() / 2];
    state.counters[std::string(name) + "_worst_ms"] = latencies.back();
}

// From play() to the first sample at the sink's monitor, and from stop() (the notification's
// «قطع صدا») to the monitor falling silent: what the server still held of the sound, dropped.
void BM_FirstSampleAndStop(benchmark::State& state)
{
    Server server;
    write(server.folder / "long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 30);
    DesktopSoundPlayer player(server.folder);
    std::vector<double> starts;
    std::vector<double> stops;
    for (auto _ : state) {
        pa_simple* monitor = openMonitor(state);
        if (!monitor)
            return;
        float piece[48];
        const auto loud = [&] {
            int error = 0;
            pa_simple_read(monitor, piece, sizeof piece, &error);
            return std::any_of(std::begin(piece), std::end(piece), [](float sample) { return std::abs(sample) > 0.01f; });
        };
        for (int i = 0; i < 50; ++i) // the monitor settled
            loud();
        const auto start = Clock::now();
        const auto ticket = player.play({ .file = "long.wav", .fallback = "long.wav" });
        while (!loud()) {
        }
        starts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        for (int heard = 1; heard < 100;) // a tenth of a second of it
            heard += loud() ? 1 : 0;
        const auto stop = Clock::now();
        player.stop(ticket);
        // Silent from the first of 50 quiet milliseconds in a row.
        auto quietSince = Clock::now();
        for (int quiet = 0; quiet < 50;) {
            if (loud()) {
                quiet = 0;
                continue;
            }
            if (quiet++ == 0)
                quietSince = Clock::now();
        }
        stops.push_back(std::chrono::duration<double, std::milli>(quietSince - stop).count());
        pa_simple_free(monitor);
        while (player.isPlaying(ticket))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    report(state, "first_sample", starts);
    report(state, "stop_to_silence", stops);
}
BENCHMARK(BM_FirstSampleAndStop)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_LoopWhileALongOpusPlays(benchmark::State& state)
{
    Server server;
    write(server.folder / "call.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 180);
    int argc = 1;
    char name[] = "bench";
    char* argv[] = { name, nullptr };
    QCoreApplication application(argc, argv);
    // What decoding it whole before playing would have cost the loop.
    {
        const auto start = Clock::now();
        auto file = tamril::ui::qt::SoundFile::open(server.folder / "call.opus");
        std::vector<float> piece(48000);
        while (file && (*file)->read(piece.data(), piece.size()) > 0) {
        }
        state.counters["whole_decode_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    // The check of a file the user chooses, which reads it whole on the window's loop.
    {
        const auto start = Clock::now();
        const bool good = !tamril::ui::qt::SoundFile::check(server.folder / "call.opus");
        state.counters["check_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.counters["check_passed"] = good ? 1 : 0;
    }
    DesktopSoundPlayer player(server.folder);
    for (auto _ : state) {
        constexpr int intervalMs = 5;
        double worst = 0;
        QElapsedTimer elapsed;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(intervalMs);
        qint64 last = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const qint64 now = elapsed.nsecsElapsed();
            worst = std::max(worst, static_cast<double>(now - last) / 1e6 - intervalMs);
            last = now;
        });
        QEventLoop loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        elapsed.start();
        timer.start();
        const auto ticket = player.play({ .file = server.folder / "call.opus", .fallback = "call.opus" });
        loop.exec();
        state.counters["worst_timer_late_ms"] = worst;
        state.counters["still_playing"] = player.isPlaying(ticket) ? 1 : 0;
        player.stop(ticket);
    }
}
BENCHMARK(BM_LoopWhileALongOpusPlays)->Iterations(1)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
