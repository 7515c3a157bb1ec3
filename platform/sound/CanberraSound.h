#pragma once

#include "platform/Sound.h"

#include <chrono>
#include <map>
#include <string>

struct ca_context;

namespace platform {

// Sounds through libcanberra. The connection to the sound system is opened at the first sound;
// when there is no sound system the sounds are dropped silently. Beeps are rendered once per
// tone sequence into a private temporary folder and played like any file.
class CanberraSound final : public Sound {
public:
    // `resourceDir` holds the program's own sounds as wave<id>.wav.
    explicit CanberraSound(std::string resourceDir);
    ~CanberraSound() override;
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    bool playFile(const std::string& path) override;
    bool playResource(int id) override;
    void beep(std::span<const Tone> tones) override;

    static std::string resourcePath(const std::string& resourceDir, int id);

private:
    void start(const std::string& path);
    std::string toneFile(std::span<const Tone> tones);

    std::string resourceDir_;
    ca_context* context_ = nullptr;
    bool unavailable_ = false; // no sound system at all: stay silent
    // A sound system that failed to play a readable file (no device) is left alone for a
    // while rather than asked, and complaining, at every tick.
    std::chrono::steady_clock::time_point restUntil_{};
    std::string toneDir_;
    std::map<std::string, std::string> toneFiles_; // tone sequence → rendered file
};

} // namespace platform
