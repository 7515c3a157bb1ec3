#include "ui/skin/SkinLoader.h"

#include "platform/Trace.h"
#include "ui/skin/RegionFromMask.h"
#include "ui/skin/SkinFiles.h"

#include <new>

namespace ui::skin {

namespace {
std::string BackgroundFileOf(const data::DesignRecord& design) {
    return design.backgroundImageFile.empty() ? data::kLocalBackgroundFile
                                              : design.backgroundImageFile;
}

std::string MaskFileOf(const data::DesignRecord* design) {
    return design && !design->maskImageFile.empty() ? design->maskImageFile : data::kLocalMaskFile;
}
} // namespace

bool ReloadBackground(CSkinPicture& background, const data::DesignRecord* design) {
    if (!design)
        return false;
    const std::string file = BackgroundFileOf(*design);
    if (!background.LoadFromFile(file))
        background.LoadFromFile(data::kLocalBackgroundFile);
    return true;
}

void DecodeBackgroundAhead(platform::ImageDecoder& decoder, const data::DesignRecord& design) {
    decoder.decodeAhead(ProgramFile(BackgroundFileOf(design)));
}

void DecodeMaskAhead(platform::ImageDecoder& decoder, const data::DesignRecord& design) {
    decoder.decodeAhead(ProgramFile(MaskFileOf(&design)));
}

namespace {
void reloadLogo(CSkinPicture& logo, const std::string& file, const platform::Rect& rect,
                platform::Canvas* backBuffer) {
    logo.rect = rect;
    if (file.empty()) {
        logo.shown = false;
        return;
    }
    if (logo.LoadFromFile(file) && backBuffer)
        logo.Draw(*backBuffer);
}
} // namespace

void ReloadLogos(CSkinPicture& brand, CSkinPicture& affiliate, const data::DesignRecord& design,
                 platform::Canvas* backBuffer) {
    reloadLogo(brand, design.brandImageFile, kBrandLogoRect, backBuffer);
    reloadLogo(affiliate, design.affiliateLogoFile, kAffiliateLogoRect, backBuffer);
}

bool ApplyWindowRegion(WindowShape& shape, bool framelessRequest) {
    // The surface has no frame of its own: the mask lies in the same coordinates as the skin,
    // so no frame offset applies, and there is never a frame to take away.
    (void)framelessRequest;
    shape.frameless = false;
    const platform::Point offset{0, 0};

    std::string name = MaskFileOf(shape.design);
    std::unique_ptr<platform::Canvas> mask = shape.decoder.decodeFile(ProgramFile(name));
    if (!mask) {
        name = data::kLocalMaskFile;
        mask = shape.decoder.decodeFile(ProgramFile(name));
    }
    if (!mask) {
        name.clear();
        mask = shape.decoder.decodeFile(ResourceFile(kBuiltInMaskResource));
    }
    if (!mask) {
        platform::Trace("skin: no mask could be loaded; the window keeps its shape");
        return false;
    }
    if (shape.design && shape.maskUsed)
        shape.maskUsed(name);

    platform::Region region;
    try {
        region = RegionFromMask(*mask, offset);
    } catch (const std::bad_alloc&) {
        shape.messages.show("No enough memory, please restart Nimbolt", "Nimbolt");
        shape.messages.show("No Region", "Nimbolt");
        return false;
    }
    shape.surface.setMask(region);
    return true;
}

} // namespace ui::skin
