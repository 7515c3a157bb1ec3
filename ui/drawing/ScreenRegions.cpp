#include "ui/drawing/ScreenRegions.h"

namespace ui::drawing {

std::optional<platform::Rect> ScreenRegion(uintptr_t index) {
    if (index >= kScreenRegions.size())
        return std::nullopt;
    return kScreenRegions[index];
}

void CopyScreenRegion(platform::Surface& surface, const platform::Canvas& backBuffer,
                      uintptr_t index) {
    if (auto rect = ScreenRegion(index))
        surface.present(backBuffer, *rect);
}

} // namespace ui::drawing
