#include "platform/sound/ToneWave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace platform {

namespace {

void put16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

void put32(std::string& out, uint32_t v) {
    put16(out, uint16_t(v & 0xFFFF));
    put16(out, uint16_t(v >> 16));
}

constexpr double kAmplitude = 0.35 * 32767; // well below full scale: a chirp, not a shriek
constexpr int kFadeMs = 4;

} // namespace

std::string RenderToneWave(std::span<const Tone> tones, int sampleRate) {
    std::string samples;
    for (const Tone& tone : tones) {
        const int count = std::max(0, tone.durationMs) * sampleRate / 1000;
        const int fade = std::min(count / 2, kFadeMs * sampleRate / 1000);
        for (int i = 0; i < count; ++i) {
            double envelope = 1.0;
            if (fade > 0)
                envelope = std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
            const double phase =
                2 * std::numbers::pi * std::max(0, tone.frequencyHz) * i / sampleRate;
            put16(samples, uint16_t(int16_t(std::lround(kAmplitude * envelope * std::sin(phase)))));
        }
    }
    std::string wave;
    wave.reserve(44 + samples.size());
    wave += "RIFF";
    put32(wave, uint32_t(36 + samples.size()));
    wave += "WAVEfmt ";
    put32(wave, 16);
    put16(wave, 1); // PCM
    put16(wave, 1); // mono
    put32(wave, uint32_t(sampleRate));
    put32(wave, uint32_t(sampleRate * 2));
    put16(wave, 2);
    put16(wave, 16);
    wave += "data";
    put32(wave, uint32_t(samples.size()));
    wave += samples;
    return wave;
}

} // namespace platform
