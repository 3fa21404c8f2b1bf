/*
 * Runs a throwaway PulseAudio daemon for sound tests, and makes and measures the tones they play.
 * The constructor writes a start-up script, starts the daemon on it and points PULSE_SERVER at its
 * socket; pactl and parec, started later as child processes, inherit that variable. A recording
 * goes through a raw file in the daemon's temporary folder, which stopRecording reads back as
 * floats. writeTone gives a test a file with a known frequency, and toneShare tells how far that
 * frequency dominates what was recorded.
 */
#include "ui/qt/PulseServer.h"

#include "ui/qt/QtTestSupport.h"
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sndfile.h>

namespace tamril::ui::qt::test {

PulseServer::PulseServer()
{
    // Each early return leaves m_running false, which tests read as a reason to skip and not as a
    // failure.
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        return;
    const auto socket = m_folder.path() / "native";
    const auto script = m_folder.path() / "daemon.pa";
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before the daemon reads it.
    std::ofstream(script) << "load-module module-null-sink sink_name=tamril_test rate=48000\n"
                          << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << socket.string() << "\n"
                          << "set-default-sink tamril_test\n";
    auto environment = QProcessEnvironment::systemEnvironment();
    const QString folder = QString::fromStdString(m_folder.path().string());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), folder);
    environment.insert(QStringLiteral("HOME"), folder);
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -n and -F the daemon loads the script above in place of the machine's default one. The
    // idle time of -1 keeps it alive between tests, when no client is connected.
    m_daemon.start(QStringLiteral("pulseaudio"), { QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
        QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"), QStringLiteral("--log-level=error"),
        QStringLiteral("-F"), QString::fromStdString(script.string()) });
    if (!m_daemon.waitForStarted(10000))
        return;
    setEnvironment("PULSE_SERVER", "unix:" + socket.string());
    // A started process does not yet listen on its socket, so pactl is asked until its answer
    // names the null sink.
    m_running = waitUntil([&] { return pactl({ QStringLiteral("info") }).find("tamril_test") != std::string::npos; });
}

PulseServer::~PulseServer()
{
    // The recorder is a client of the daemon, so it goes first. The daemon is asked to end and
    // killed only if it has not done so within ten seconds.
    if (m_recorder.state() != QProcess::NotRunning) {
        m_recorder.kill();
        m_recorder.waitForFinished(10000);
    }
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(10000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(10000);
        }
    }
    setEnvironment("PULSE_SERVER", std::nullopt);
}

std::string PulseServer::pactl(const QStringList& arguments) const
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    // A pactl that cannot start or takes over 30 seconds gives an empty string, which callers that
    // poll read as "not there yet".
    if (!process.waitForFinished(30000))
        return {};
    return process.readAllStandardOutput().toStdString();
}

std::string PulseServer::sinkInputs() const
{
    return pactl({ QStringLiteral("list"), QStringLiteral("sink-inputs") });
}

int PulseServer::sinkInputCount() const
{
    const std::string list = pactl({ QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs") });
    // The short list has one line per stream, so two playing streams give two newlines and a count
    // of 2. Empty output counts as 0.
    return static_cast<int>(std::count(list.begin(), list.end(), '\n'));
}

void PulseServer::startRecording(int rate)
{
    m_recorder.setStandardOutputFile(QString::fromStdString((m_folder.path() / "recording.raw").string()));
    m_recorder.start(QStringLiteral("parec"), { QStringLiteral("--raw"), QStringLiteral("--device=tamril_test.monitor"),
        QStringLiteral("--format=float32le"), QStringLiteral("--channels=1"), QStringLiteral("--rate=%1").arg(rate),
        QStringLiteral("--latency-msec=20") });
    m_recorder.waitForStarted(10000);
    // The monitor's stream exists once the recorder is connected: from then on nothing is lost.
    waitUntil([&] {
        return pactl({ QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs") }).find('\n')
            != std::string::npos;
    });
}

std::vector<float> PulseServer::stopRecording()
{
    m_recorder.terminate();
    m_recorder.waitForFinished(10000);
    // Read only after the recorder has been waited for, so that what it wrote while ending is in
    // the file.
    QFile file(QString::fromStdString((m_folder.path() / "recording.raw").string()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // The division drops a trailing part of a float: 4803 bytes give 1200 samples, and the copy
    // below takes 4800 bytes.
    std::vector<float> samples(static_cast<size_t>(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

double toneShare(const std::vector<float>& samples, double frequency, int rate)
{
    const size_t window = static_cast<size_t>(rate / 10);
    double best = 0;
    // Windows overlap by half, so a short tone that straddles two of them still fills much of a
    // third. Input shorter than one window gives 0.
    for (size_t start = 0; start + window <= samples.size(); start += window / 2) {
        // Goertzel: the power at one frequency, against the stretch's whole power.
        const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
        double previous = 0, beforePrevious = 0, energy = 0;
        for (size_t i = start; i < start + window; ++i) {
            const double value = samples[i] + coefficient * previous - beforePrevious;
            beforePrevious = previous;
            previous = value;
            energy += static_cast<double>(samples[i]) * samples[i];
        }
        const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
        // A sine of amplitude A over N samples has energy A²N/2 and Goertzel power A²N²/4, so this
        // ratio is 1 whatever the volume. Nearly silent windows are passed over, which also avoids
        // dividing by zero. At 48000 Hz a window is 4800 samples, in which 440 Hz and 660 Hz make
        // 44 and 66 whole cycles, so neither leaks into the other's share.
        if (energy > 1e-3)
            best = std::max(best, power / (energy * static_cast<double>(window) / 2));
    }
    return best;
}

void writeTone(const std::filesystem::path& file, double frequency, double seconds, int rate)
{
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!out)
        return;
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / rate));
    sf_writef_float(out, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(out);
}

}
