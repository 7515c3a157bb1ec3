#pragma once

#include "platform/Sound.h"

#include <span>
#include <string>

namespace platform {

// A WAV file (16-bit mono PCM) holding the tones one after another: sine waves with a short
// fade at both ends of each tone, so that a beep chirps instead of clicking.
std::string RenderToneWave(std::span<const Tone> tones, int sampleRate = 22050);

} // namespace platform
