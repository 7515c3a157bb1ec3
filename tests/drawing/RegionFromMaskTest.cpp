// The window's shape from its mask: exact coverage, merged rows, the fall-back scan size.
#include "ui/skin/RegionFromMask.h"
#include "platform/MemoryCanvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using platform::Color;
using platform::MemoryCanvas;
using platform::Point;
using platform::Rect;
using platform::Region;
using ui::skin::MaskScanSize;
using ui::skin::RegionFromMask;

constexpr Color kWhite = platform::rgb(255, 255, 255);
constexpr Color kBlack = 0;

// Checks that the region covers exactly the mask's non-white pixels (moved by offset) within
// `w` × `h`, each of them once.
void ExpectExactCover(const Region& region, const MemoryCanvas& mask, Point offset, int w, int h) {
    std::vector<int> hits(size_t(w) * h, 0);
    for (const Rect& r : region) {
        ASSERT_FALSE(r.empty());
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const int mx = x - offset.x, my = y - offset.y;
                ASSERT_TRUE(mx >= 0 && my >= 0 && mx < w && my < h)
                    << "rect reaches (" << x << "," << y << ")";
                ++hits[size_t(my) * w + mx];
            }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = mask.pixel(x, y);
            const int expected = (c == kWhite || c == platform::kInvalidColor) ? 0 : 1;
            ASSERT_EQ(hits[size_t(y) * w + x], expected) << "pixel (" << x << "," << y << ")";
        }
}

TEST(RegionFromMask, AllWhiteMaskGivesAnEmptyRegion) {
    MemoryCanvas mask(300, 200, kWhite);
    EXPECT_TRUE(RegionFromMask(mask).empty());
}

TEST(RegionFromMask, ARowOfThreeThousandSinglePixelRunsIsComplete) {
    MemoryCanvas mask(6000, 2, kWhite);
    for (int x = 0; x < 6000; x += 2)
        mask.setPixel(x, 0, kBlack);
    const Region region = RegionFromMask(mask);
    EXPECT_EQ(region.size(), 3000u);
    ExpectExactCover(region, mask, {0, 0}, 6000, 2);
}

TEST(RegionFromMask, NarrowMaskIsScannedAtWindowSizeButOnlyItsOwnPixelsCount) {
    MemoryCanvas mask(80, 50, kBlack);
    mask.fillRect({10, 10, 20, 20}, kWhite);
    EXPECT_EQ(MaskScanSize(mask), (platform::Size{940, 715}));
    const Region region = RegionFromMask(mask);
    ExpectExactCover(region, mask, {0, 0}, 940, 715);

    MemoryCanvas wide(100, 50, kBlack);
    EXPECT_EQ(MaskScanSize(wide), (platform::Size{100, 50}));
}

TEST(RegionFromMask, OnlyPureWhiteIsOutside) {
    MemoryCanvas mask(100, 1, kWhite);
    mask.setPixel(3, 0, platform::rgb(254, 255, 255));
    mask.setPixel(5, 0, platform::rgb(255, 255, 254));
    const Region region = RegionFromMask(mask);
    EXPECT_EQ(region, (Region{{3, 0, 4, 1}, {5, 0, 6, 1}}));
}

TEST(RegionFromMask, EqualRunsOfFollowingRowsMergeIntoOneRectangle) {
    MemoryCanvas full(940, 715, kBlack);
    EXPECT_EQ(RegionFromMask(full), (Region{{0, 0, 940, 715}}));

    // A frame: rows with one run, then rows with two, then one again.
    MemoryCanvas frame(200, 30, kBlack);
    frame.fillRect({20, 10, 180, 20}, kWhite);
    const Region region = RegionFromMask(frame, {3, 25});
    EXPECT_EQ(region.size(), 4u);
    ExpectExactCover(region, frame, {3, 25}, 200, 30);
}

TEST(RegionFromMask, IrregularMasksAreCoveredExactlyWithTheirOffset) {
    // Runs that start, end, shift and split from row to row.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 20; ++round) {
        MemoryCanvas mask(120, 40, kWhite);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
                if (next() % (round % 4 + 2) == 0 || (y / 5 + x / 7) % 3 == 0)
                    mask.setPixel(x, y, platform::rgb(0, uint8_t(x), uint8_t(y)));
        const Point offset{round - 10, round * 3};
        ExpectExactCover(RegionFromMask(mask, offset), mask, offset, 120, 40);
    }
}

} // namespace
