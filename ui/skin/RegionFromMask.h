#pragma once

#include "platform/Canvas.h"
#include "platform/Geometry.h"

namespace ui::skin {

// A mask narrower than this is taken for a broken one and scanned at the window's full size.
constexpr int kMinMaskWidth = 100;
constexpr platform::Size kWindowSize{940, 715};

// The area of the mask that is scanned.
platform::Size MaskScanSize(const platform::Canvas& mask);

// The window shape cut from a mask: every pixel that is not pure white belongs to the window
// (pixels beyond the mask read as white). Each row's runs become rectangles, moved by `offset`;
// a run with the same ends as one in the row above extends that rectangle downwards, so plain
// masks give few rectangles. An all-white mask gives an empty region.
platform::Region RegionFromMask(const platform::Canvas& mask, platform::Point offset = {});

} // namespace ui::skin
