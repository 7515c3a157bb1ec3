// The libcanberra sounds and the rendered beep, on whatever sound system this machine has
// (usually none: then every sound is dropped without an error).
#include "platform/sound/CanberraSound.h"
#include "platform/sound/ToneWave.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace {

using platform::Tone;

int32_t le32(const std::string& s, size_t at) {
    return int32_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8 | uint8_t(s[at + 2]) << 16 |
                   uint32_t(uint8_t(s[at + 3])) << 24);
}
int16_t sampleAt(const std::string& wave, size_t i) {
    return int16_t(uint8_t(wave[44 + 2 * i]) | uint8_t(wave[45 + 2 * i]) << 8);
}

TEST(ToneWaveTest, TwoTonesMakeOneShortSoftChirp) {
    const Tone chirp[] = {{3000, 30}, {1500, 40}};
    const std::string wave = platform::RenderToneWave(chirp, 22050);
    ASSERT_GE(wave.size(), 44u);
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(wave, 24), 22050);
    const size_t samples = 661 + 882; // 30 ms and 40 ms
    EXPECT_EQ(le32(wave, 40), int32_t(samples * 2));
    EXPECT_EQ(le32(wave, 4), int32_t(36 + samples * 2));
    ASSERT_EQ(wave.size(), 44 + samples * 2);

    int peak = 0;
    for (size_t i = 0; i < samples; ++i)
        peak = std::max(peak, std::abs(int(sampleAt(wave, i))));
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 16000); // well below full scale
    // Each tone fades in and out, so the joins do not click.
    for (size_t i : {size_t(0), size_t(660), size_t(661), samples - 1})
        EXPECT_LT(std::abs(int(sampleAt(wave, i))), 1500) << i;
}

TEST(CanberraSoundTest, MissingSoundsFailAndPresentOnesNeverBlock) {
    testing_support::TempDir dir;
    platform::CanberraSound sound(dir.path());
    EXPECT_FALSE(sound.playResource(1017));
    EXPECT_FALSE(sound.playFile(dir.file("nothing.wav")));
    EXPECT_FALSE(sound.playFile(""));
    EXPECT_FALSE(sound.playFile(dir.path())); // a folder is no sound

    const Tone tone[] = {{880, 400}};
    testing_support::WriteFile(platform::CanberraSound::resourcePath(dir.path(), 1017),
                               platform::RenderToneWave(tone));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(sound.playResource(1017));
    EXPECT_TRUE(sound.playResource(1017)); // replaces the one still playing
    const Tone chirp[] = {{3000, 30}, {1500, 40}};
    sound.beep(chirp);
    sound.beep(chirp);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

} // namespace
