#pragma once

#include "platform/Canvas.h"
#include "platform/Surface.h"

#include <array>
#include <cstdint>
#include <optional>

namespace ui::drawing {

// Posted by the timed elements to the owner window: copy screen region wParam (0..10) of the
// back buffer to the window.
constexpr uint32_t kMsgRepaintRegion = 32913;

enum ScreenRegionIndex : int {
    kRegionWhole = 0,
    kRegionLeftBar = 1,
    kRegionTopBar = 2,
    kRegionWeatherData = 3,
    kRegionWindCompass = 4,
    kRegionForecastDays = 5,
    kRegionTitleLine = 6,
    kRegionPartnerName = 7,
    kRegionBrandLogo = 8,
    kRegionAffiliateLogo = 9,
    kRegionDownloadCounter = 10,
};

// The parts of the back buffer that are copied to the window, in window coordinates.
constexpr std::array<platform::Rect, 11> kScreenRegions{{
    {0, 0, 940, 715},
    {35, 120, 150, 350},
    {151, 64, 556, 91},
    {150, 125, 350, 448},
    {230, 190, 343, 338},
    {349, 124, 468, 448},
    {150, 101, 767, 124},
    {529, 35, 723, 54},
    {658, 61, 769, 94},
    {39, 345, 146, 453},
    // The download counter's line ends at its right-aligned anchor (670, 117), its shadow one
    // pixel further: the region reaches that far, so each tick erases and shows the whole line.
    {540, 102, 672, 121},
}};

// The region of that number; none above 10.
std::optional<platform::Rect> ScreenRegion(uintptr_t index);

// The owner's answer to kMsgRepaintRegion: region `index` of the back buffer to the window; an
// index above 10 copies nothing.
void CopyScreenRegion(platform::Surface& surface, const platform::Canvas& backBuffer,
                      uintptr_t index);

} // namespace ui::drawing
