#pragma once

#include "platform/Image.h"
#include "ui/tray/TrayImage.h"

#include <map>
#include <string>

namespace ui::tray {

// Icon ids of the tray.
constexpr int kIconProgram = 128;  // no temperature known; the window icon
constexpr int kIconStart = 297;    // at start, while disabled; warning levels outside 1..4
constexpr int kIconForecast = 300; // forecast notification
constexpr int kIconMyAlert = 303;  // custom alert
constexpr int kIconOverlayAlert = 290;

// Where the tray's icons come from: the program's own icons by id, and picture files.
class IconLibrary {
public:
    virtual ~IconLibrary() = default;
    // Null when the icon cannot be had.
    virtual TrayImagePtr icon(int id) = 0;
    virtual TrayImagePtr iconFile(const std::string& path) = 0;
};

// The program's icons as pictures res/icon<id>.png in the program folder, decoded once and kept.
// Icons are drawn on a see-through background, which the decoder turns into black: pure black
// is therefore see-through in the mask.
class ResourceIconLibrary final : public IconLibrary {
public:
    ResourceIconLibrary(platform::ImageDecoder& decoder, std::string resourceDir);

    TrayImagePtr icon(int id) override;
    TrayImagePtr iconFile(const std::string& path) override;

    static std::string iconPath(const std::string& resourceDir, int id);

private:
    platform::ImageDecoder& decoder_;
    std::string resourceDir_;
    std::map<int, TrayImagePtr> loaded_;
};

} // namespace ui::tray
