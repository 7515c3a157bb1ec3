// File names of the program's own pictures, cursors and sounds, relative to the program folder.
// The asset generator writes every file under these names; the program looks them up here.
#pragma once

#include <string>

namespace nimbolt::assets {

enum class ResourceKind {
    Icon,      // 32 x 32 PNG with alpha
    Cursor,    // 32 x 32 PNG with alpha; hot spot from CursorHotSpot
    Bitmap,    // PNG (forecast pictures 50 x 42, opaque)
    Mask,      // BMP, white = outside the window
    Wave,      // 16-bit PCM mono WAV
    Animation, // PNG strip of square frames side by side
};

// Skin files with fixed names (the fall-backs when the design names none).
inline constexpr const char* kBackgroundFile = "Local/background60.jpg";
inline constexpr const char* kSkinMaskFile = "Local/skinmask60.bmp";
inline constexpr const char* kLeftNavbarFile = "Local/LeftNavbar60.jpg";
inline constexpr const char* kTopNavbarFile = "Local/TopNavbar60.jpg";

// The skins the reference service serves ("<folder>/default/default_background.jpg",
// "<folder>/dusk/dusk_mask.bmp", ...),
// inside the program folder.
inline constexpr const char* kServiceSkinFolder = "Skins";

// Built-in resources by id.
inline constexpr int kWindowMaskId = 299;
inline constexpr int kLoadingAnimationId = 1016;
inline constexpr int kFirstConditionBitmap = 5000; // + condition code 0..157
inline constexpr int kConditionCodeCount = 158;
inline constexpr int kConditionFallbackBitmap = 5037;

// The loading animation: square frames of this size, played left to right at this period.
inline constexpr int kAnimationFrameSize = 32;
inline constexpr int kAnimationFrameCount = 12;
inline constexpr int kAnimationFrameMs = 80;

inline std::string ResourceFile(ResourceKind kind, int id) {
    const std::string n = std::to_string(id);
    switch (kind) {
    case ResourceKind::Icon:
        return "res/icon" + n + ".png";
    case ResourceKind::Cursor:
        return "res/cursor" + n + ".png";
    case ResourceKind::Bitmap:
        return "res/bitmap" + n + ".png";
    case ResourceKind::Mask:
        return "res/mask" + n + ".bmp";
    case ResourceKind::Wave:
        return "res/wave" + n + ".wav";
    case ResourceKind::Animation:
        return "res/animation" + n + ".png";
    }
    return {};
}

// The condition picture for codes 0..157; other codes have no built-in picture.
inline std::string ConditionBitmapFile(int code) {
    if (code < 0 || code >= kConditionCodeCount)
        return {};
    return ResourceFile(ResourceKind::Bitmap, kFirstConditionBitmap + code);
}

struct HotSpot {
    int x;
    int y;
};

// 170: the pointing hand (finger tip); 176: the arrow with a busy ring (arrow tip).
inline constexpr HotSpot CursorHotSpot(int id) {
    return id == 170 ? HotSpot{11, 2} : HotSpot{2, 2};
}

} // namespace nimbolt::assets
