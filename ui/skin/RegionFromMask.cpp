#include "ui/skin/RegionFromMask.h"

#include <algorithm>
#include <vector>

namespace ui::skin {

namespace {
bool isWhite(uint32_t px) {
    return (px & 0x00FFFFFFu) == 0x00FFFFFFu;
}
} // namespace

platform::Size MaskScanSize(const platform::Canvas& mask) {
    if (mask.width() < kMinMaskWidth || mask.height() <= 0)
        return kWindowSize;
    return {mask.width(), mask.height()};
}

platform::Region RegionFromMask(const platform::Canvas& mask, platform::Point offset) {
    const platform::Size size = MaskScanSize(mask);
    const int scanWidth = std::min(size.width, mask.width());
    const int scanHeight = std::min(size.height, mask.height());

    platform::Region done;
    std::vector<platform::Rect> open; // rectangles reaching the previous row, left to right
    std::vector<platform::Rect> next;
    for (int y = 0; y < scanHeight; ++y) {
        next.clear();
        const uint32_t* row = mask.row(y);
        size_t o = 0;
        for (int x = 0; x < scanWidth;) {
            if (isWhite(row[x])) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < scanWidth && !isWhite(row[x]))
                ++x;
            const int left = offset.x + start, right = offset.x + x;
            // Rectangles of the row above that start left of this run cannot continue.
            while (o < open.size() && open[o].left < left)
                done.push_back(open[o++]);
            if (o < open.size() && open[o].left == left && open[o].right == right) {
                platform::Rect grown = open[o++];
                grown.bottom = offset.y + y + 1;
                next.push_back(grown);
            } else {
                next.push_back({left, offset.y + y, right, offset.y + y + 1});
            }
        }
        while (o < open.size())
            done.push_back(open[o++]);
        open.swap(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    return done;
}

} // namespace ui::skin
