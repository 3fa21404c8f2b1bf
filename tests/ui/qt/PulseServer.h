#pragma once

#include "app/TemporaryDirectory.h"
#include <QProcess>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tamril::ui::qt::test {

// A PulseAudio daemon of the test's own: one null sink, its socket in a private runtime
// folder, found by libpulse in this process and by pactl and parec through PULSE_SERVER.
class PulseServer {
public:
    PulseServer();
    ~PulseServer();
    bool running() const { return m_running; }

    // `pactl list sink-inputs`: the streams that play now, with their properties.
    std::string sinkInputs() const;
    int sinkInputCount() const;

    // Records the null sink's monitor, mono float samples at `rate`, until stopped.
    void startRecording(int rate = 48000);
    std::vector<float> stopRecording();

private:
    std::string pactl(const QStringList& arguments) const;

    tamril::test::TemporaryDirectory m_folder { "tamril-pulse" };
    QProcess m_daemon;
    QProcess m_recorder;
    bool m_running { false };
};

// How much of the sound of a stretch of `samples` is a tone of `frequency`, at its strongest
// 100 ms: near 1 for that tone alone, near 0 for another tone or silence.
double toneShare(const std::vector<float>& samples, double frequency, int rate = 48000);

// A sine of `frequency` at half of full scale, mono, written as a 16-bit WAV.
void writeTone(const std::filesystem::path& file, double frequency, double seconds, int rate = 48000);

}
