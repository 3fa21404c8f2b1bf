#include "tools/art/SoundArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tamril {

namespace {

constexpr double twoPi = 2 * std::numbers::pi;
constexpr double rate = SoundArt::sampleRate;

using Buffer = std::vector<double>;

size_t sampleAt(double seconds) { return static_cast<size_t>(std::lround(seconds * rate)); }

// 0 to 1 over `length` seconds along half a cosine: no corner, so no click.
double rise(double t, double length)
{
    if (t <= 0)
        return 0;
    if (t >= length)
        return 1;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / length);
}

// A bowed or sung note: slow attack, a vibrato that sets in after the attack, a few soft
// harmonics, and a release that overlaps the next note.
void addVoice(Buffer& out, double start, double frequency, double length, double level)
{
    constexpr std::array<double, 5> harmonics { 1.0, 0.42, 0.2, 0.09, 0.04 };
    constexpr double attack = 0.14;
    constexpr double release = 0.45;
    size_t first = sampleAt(start);
    size_t count = sampleAt(length + release);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = i / rate;
        double vibrato = 0.0045 * rise(t - 0.25, 0.5) * std::sin(twoPi * 5.1 * t);
        phase += twoPi * frequency * (1 + vibrato) / rate;
        double envelope = rise(t, attack) * std::exp(-0.55 * t) * (1 - rise(t - length, release));
        double sample = 0;
        for (size_t h = 0; h < harmonics.size(); ++h)
            sample += harmonics[h] * std::exp(-0.9 * h * t) * std::sin((h + 1) * phase);
        out[first + i] += level * envelope * sample;
    }
}

// A low drone held under the whole phrase, as a reciter's tonic.
void addDrone(Buffer& out, double frequency, double level)
{
    double length = out.size() / rate;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / rate;
        double envelope = rise(t, 0.8) * (1 - rise(t - (length - 1.4), 1.4));
        double sample = std::sin(twoPi * frequency * t) + 0.3 * std::sin(twoPi * 2 * frequency * t)
            + 0.12 * std::sin(twoPi * 3.01 * frequency * t);
        out[i] += level * envelope * sample;
    }
}

struct Partial {
    double ratio;
    double level;
    double decay; // seconds to fall to 1/e
};

// A struck bell: inharmonic partials (hum, prime, minor-third tierce, quint, nominal and above),
// the high ones dying first; each partial is doubled a fraction of a hertz apart for a slow shimmer.
void addBell(Buffer& out, double start, double frequency, double level, double brightness)
{
    constexpr std::array<Partial, 7> partials { {
        { 0.5, 0.32, 1.9 },
        { 1.0, 1.0, 1.3 },
        { 1.19, 0.36, 0.9 },
        { 1.5, 0.22, 0.7 },
        { 2.0, 0.42, 0.55 },
        { 2.51, 0.14, 0.35 },
        { 3.01, 0.08, 0.25 },
    } };
    constexpr double strike = 0.006;
    size_t first = sampleAt(start);
    for (size_t i = 0; first + i < out.size(); ++i) {
        double t = i / rate;
        double sample = 0;
        for (size_t p = 0; p < partials.size(); ++p) {
            const Partial& partial = partials[p];
            double weight = partial.level * std::pow(brightness, static_cast<double>(p));
            double f = frequency * partial.ratio;
            sample += weight * std::exp(-t / partial.decay)
                * (std::sin(twoPi * f * t) + 0.6 * std::sin(twoPi * (f + 0.7) * t));
        }
        out[first + i] += level * rise(t, strike) * sample;
    }
}

// Fades the ends to silence and scales the peak to half of full scale.
std::vector<int16_t> finish(Buffer& buffer, double fadeIn, double fadeOut)
{
    double length = buffer.size() / rate;
    for (size_t i = 0; i < buffer.size(); ++i) {
        double t = i / rate;
        buffer[i] *= rise(t, fadeIn) * (1 - rise(t - (length - fadeOut), fadeOut - 1 / rate));
    }
    double peak = 0;
    for (double sample : buffer)
        peak = std::max(peak, std::abs(sample));
    double gain = peak > 0 ? 0.5 * 32767 / peak : 0;
    std::vector<int16_t> samples(buffer.size());
    std::transform(buffer.begin(), buffer.end(), samples.begin(),
        [gain](double sample) { return static_cast<int16_t>(std::lround(sample * gain)); });
    return samples;
}

double semitones(double base, double steps) { return base * std::pow(2.0, steps / 12); }

} // namespace

std::vector<int16_t> SoundArt::callToPrayer()
{
    // Bayati on D: the second degree sits a quarter tone low.
    constexpr double d4 = 293.66;
    const double e4HalfFlat = semitones(d4, 1.5);
    const double f4 = semitones(d4, 3);
    const double g4 = semitones(d4, 5);
    struct Note {
        double start;
        double frequency;
        double length;
        double level;
    };
    const std::array<Note, 7> phrase { {
        { 0.05, d4, 0.75, 0.85 },
        { 0.62, e4HalfFlat, 0.55, 0.75 },
        { 1.08, f4, 0.65, 0.8 },
        { 1.62, g4, 0.9, 0.9 },
        { 2.38, f4, 0.45, 0.7 },
        { 2.75, e4HalfFlat, 0.5, 0.7 },
        { 3.18, d4, 0.95, 0.85 },
    } };
    Buffer buffer(sampleAt(4.7), 0.0);
    addDrone(buffer, d4 / 2, 0.16);
    for (const Note& note : phrase)
        addVoice(buffer, note.start, note.frequency, note.length, note.level);
    return finish(buffer, 0.02, 0.4);
}

std::vector<int16_t> SoundArt::preDawn()
{
    Buffer buffer(sampleAt(2.8), 0.0);
    addBell(buffer, 0.01, 440.0, 0.8, 0.8);
    addBell(buffer, 0.62, semitones(440.0, 5), 0.7, 0.8);
    return finish(buffer, 0.004, 0.6);
}

std::vector<int16_t> SoundArt::fastBreaking()
{
    Buffer buffer(sampleAt(2.6), 0.0);
    constexpr double e5 = 659.26;
    addBell(buffer, 0.01, e5, 0.6, 0.65);
    addBell(buffer, 0.34, semitones(e5, -4), 0.6, 0.65);
    addBell(buffer, 0.68, semitones(e5, -9), 0.75, 0.65);
    return finish(buffer, 0.004, 0.6);
}

} // namespace tamril
