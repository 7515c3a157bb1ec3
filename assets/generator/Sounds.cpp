/*
 * Synthesises short bell-like notes as samples in the range -1 to 1 and wraps them as a 16-bit
 * mono PCM WAV byte array. Each public function starts with an empty vector, mixes one or two
 * Notes into it and passes it to Wav. Note grows the vector as needed and adds into it, so notes
 * may overlap.
 */
#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace gen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Writes the low byte first, the little-endian order that RIFF headers use.
void Put16(QByteArray& out, std::uint16_t v) {
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void Put32(QByteArray& out, std::uint32_t v) {
    Put16(out, std::uint16_t(v & 0xffff));
    Put16(out, std::uint16_t(v >> 16));
}

// The header is 44 bytes. The RIFF size field counts everything after its own 8-byte prefix, hence
// 36 plus the data. Byte rate and block align follow from a single 2-byte channel.
QByteArray Wav(const std::vector<double>& samples) {
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    QByteArray out;
    out.append("RIFF", 4);
    Put32(out, 36 + dataBytes);
    out.append("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.append("data", 4);
    Put32(out, dataBytes);
    for (double s : samples)
        Put16(out, std::uint16_t(std::int16_t(std::lround(std::clamp(s, -1.0, 1.0) * 32000))));
    return out;
}

// A bell-like note: a soft attack, an exponential decay and two quiet overtones.
void Note(std::vector<double>& out, double start, double length, double freq, double glide,
          double gain) {
    // Times are in seconds and truncate to samples: WarningChime's second note starts at 0.17 *
    // 22050 = 3748.5, so at sample 3748, and it overlaps the first note until 0.30 s.
    const std::size_t first = std::size_t(start * kSampleRate);
    const std::size_t count = std::size_t(length * kSampleRate);
    if (out.size() < first + count)
        out.resize(first + count, 0.0);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / kSampleRate;
        // The frequency rises linearly by the glide fraction over the first half of the note, then
        // holds: ForecastPing goes from 660 Hz to 990 Hz by 0.21 s.
        const double f = freq * (1.0 + glide * std::min(1.0, t / (length * 0.5)));
        // Accumulating phase, rather than taking sin(2πft), keeps the wave continuous while the
        // frequency changes.
        phase += kTwoPi * f / kSampleRate;
        const double attack = std::min(1.0, t / 0.008);
        // The release falls to near zero over the last 30 ms, so the note ends without a click.
        const double release = std::min(1.0, (length - t) / 0.03);
        const double env = attack * release * std::exp(-t * 5.5 / length);
        const double tone =
            std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.08 * std::sin(3.01 * phase);
        // Dividing by 1.3, the sum of the three partial weights, keeps the peak at or below gain.
        out[first + i] += gain * env * tone / 1.3;
    }
}

} // namespace

QByteArray WarningChime() {
    std::vector<double> s;
    Note(s, 0.0, 0.30, 987.77, 0.0, 0.55);  // B5
    Note(s, 0.17, 0.38, 783.99, 0.0, 0.55); // G5
    return Wav(s);
}

QByteArray ForecastPing() {
    std::vector<double> s;
    Note(s, 0.0, 0.42, 660.0, 0.5, 0.5);
    return Wav(s);
}

QByteArray CustomAlertTone() {
    std::vector<double> s;
    Note(s, 0.0, 0.5, 739.99, 0.0, 0.5); // F#5
    return Wav(s);
}

} // namespace gen
