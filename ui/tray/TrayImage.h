#pragma once

#include "platform/Canvas.h"

#include <memory>

namespace ui::tray {

// An icon as the tray shows it: the picture and its mask (mask pixels that are not black are
// see-through; no mask: fully opaque).
struct TrayImage {
    std::unique_ptr<platform::Canvas> image;
    std::unique_ptr<platform::Canvas> mask;
};

using TrayImagePtr = std::shared_ptr<const TrayImage>;

} // namespace ui::tray
