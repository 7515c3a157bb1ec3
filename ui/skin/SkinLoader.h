#pragma once

#include "data/DesignRecord.h"
#include "platform/Image.h"
#include "platform/MessageBox.h"
#include "platform/Surface.h"
#include "ui/skin/SkinPicture.h"

#include <functional>
#include <string>

namespace ui::skin {

constexpr platform::Rect kBrandLogoRect{675, 59, 766, 93};
constexpr platform::Rect kAffiliateLogoRect{41, 353, 142, 448};

// Loads the design's background, falling back to the local one. Returns false (and does
// nothing) without a design. The holder is hidden when neither picture decodes. The caller then
// re-arms the live data and hands the background to the elements that erase from it.
bool ReloadBackground(CSkinPicture& background, const data::DesignRecord* design);
// Lets the decoder start now, elsewhere, on the picture that ReloadBackground would load.
void DecodeBackgroundAhead(platform::ImageDecoder& decoder, const data::DesignRecord& design);
// The same for the mask that ApplyWindowRegion would load first.
void DecodeMaskAhead(platform::ImageDecoder& decoder, const data::DesignRecord& design);

// Loads the design's brand logo and affiliate logo and draws each that loaded into the back
// buffer at once (when there is one: a hidden window has none to draw into); a logo that the
// design no longer names is hidden.
void ReloadLogos(CSkinPicture& brand, CSkinPicture& affiliate, const data::DesignRecord& design,
                 platform::Canvas* backBuffer);

// What cutting the window's shape needs from the main window.
struct WindowShape {
    platform::Surface& surface;
    platform::ImageDecoder& decoder;
    platform::MessageBox& messages;
    const data::DesignRecord* design = nullptr; // names the mask
    bool frameless = false;                     // the main window's frameless flag
    // Told the mask the window was cut from (empty: the built-in one), which the design keeps.
    std::function<void(const std::string&)> maskUsed = {};
};

// Cuts the window from the mask: the design's mask, else the local mask, else the built-in
// one. Returns true when a region was set; when no mask loads the window keeps its shape.
bool ApplyWindowRegion(WindowShape& shape, bool framelessRequest);

} // namespace ui::skin
