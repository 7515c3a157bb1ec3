#pragma once

#include "platform/Sound.h"

#include <cstdint>
#include <string>

namespace ui::tray {

// Which sound a flash plays, as the user set it.
struct SoundChoice {
    bool enabled = true; // sounds at all
    bool builtIn = true; // the program's own sound; otherwise `file`
    std::string file;    // empty: nothing
    int resourceId = 0;  // the program's own sound
};

// The sound accounting of the flashing icon: a flash tick may chirp until about five seconds of
// sound were made, then the flash stays silent for ten minutes, and so on while it lasts.
// Warnings and custom alerts share one account.
class FlashSound {
public:
    static constexpr int64_t kTickMs = 600;
    static constexpr int64_t kPlayMs = 1200;
    static constexpr int64_t kBeepMs = 600;
    static constexpr int64_t kSoundLimitMs = 4999;
    static constexpr int64_t kQuietLimitMs = 599999;

    explicit FlashSound(platform::Sound& sound) : sound_(sound) {}

    // A new flash: the next tick may sound.
    void Restart() {
        soundActive = true;
        quietMs = soundMs = 0;
    }
    void Silence() {
        soundActive = false;
        quietMs = soundMs = 0;
    }

    // One tick of the warning flash: each play counts 1.2 s, each beep 0.6 s.
    void WarningStep(const SoundChoice& choice) { Step(choice, false); }
    // One tick of the custom-alert flash: one successful play uses up the period.
    void CustomAlertStep(const SoundChoice& choice) { Step(choice, true); }

    bool soundActive = false;
    int64_t quietMs = 0;
    int64_t soundMs = 0;

private:
    void Step(const SoundChoice& choice, bool onePlayPerPeriod);
    void Beep();

    platform::Sound& sound_;
};

} // namespace ui::tray
