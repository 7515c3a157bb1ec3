#include "ui/tray/FlashSound.h"

namespace ui::tray {

void FlashSound::Beep() {
    static constexpr platform::Tone kChirp[] = {{3000, 30}, {1500, 40}};
    sound_.beep(kChirp);
    soundMs += kBeepMs;
}

void FlashSound::Step(const SoundChoice& choice, bool onePlayPerPeriod) {
    if (choice.enabled && soundActive) {
        if (choice.builtIn) {
            if (sound_.playResource(choice.resourceId))
                soundMs = onePlayPerPeriod ? kSoundLimitMs + 1 : soundMs + kPlayMs;
            else
                Beep();
        } else if (!choice.file.empty()) {
            // A file that cannot be played stays silent; it still counts as played.
            if (sound_.playFile(choice.file) && onePlayPerPeriod)
                soundMs = kSoundLimitMs + 1;
            else
                soundMs += kPlayMs;
        }
        quietMs = 0;
    } else {
        quietMs += kTickMs;
        soundMs = 0;
    }
    if (quietMs > kQuietLimitMs) {
        soundActive = true;
        soundMs = 0;
    }
    if (soundMs > kSoundLimitMs) {
        quietMs = 0;
        soundActive = false;
    }
}

} // namespace ui::tray
