#pragma once

#include <span>
#include <string>

namespace platform {

// One tone of a beep.
struct Tone {
    int frequencyHz = 0;
    int durationMs = 0;
};

// Notification sounds. Every call returns at once; the sound plays meanwhile. A new sound stops
// the one still playing, so the program never plays two at a time. A desktop without a sound
// device plays nothing and reports no error.
class Sound {
public:
    virtual ~Sound() = default;

    // A WAV file; false when the file cannot be read.
    virtual bool playFile(const std::string& path) = 0;
    // One of the program's own sounds by its resource id (res/wave<id>.wav in the program
    // folder); false when the program has no such sound.
    virtual bool playResource(int id) = 0;
    // The tones one after another.
    virtual void beep(std::span<const Tone> tones) = 0;
};

} // namespace platform
