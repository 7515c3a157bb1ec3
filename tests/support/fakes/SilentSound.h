#pragma once

#include "platform/Sound.h"

namespace fakes {

// Sounds that play nowhere: for tests that do not listen (there is no sound device here).
class SilentSound : public platform::Sound {
public:
    bool playFile(const std::string&) override { return true; }
    bool playResource(int) override { return true; }
    void beep(std::span<const platform::Tone>) override {}
};

} // namespace fakes
