// Which hot area a point hits.
#include "ui/drawing/HotAreas.h"

#include <gtest/gtest.h>

namespace {

using ui::drawing::HitHotArea;
using ui::drawing::MakeHotAreas;

TEST(HotAreas, PointsHitTheAreaAtTheirPlaceWithRightAndBottomEdgesOutside) {
    const auto areas = MakeHotAreas();
    struct Case {
        platform::Point at;
        int type;
    };
    const Case cases[] = {
        {{448, 106}, 0},  {{536, 118}, 0},  {{537, 110}, -1}, {{500, 119}, -1}, {{755, 45}, 2},
        {{764, 45}, 3},   {{763, 45}, -1},  {{779, 52}, 3},   {{780, 52}, -1},  {{730, 40}, 4},
        {{200, 430}, 5},  {{440, 240}, 6},  {{440, 340}, 7},  {{440, 440}, 8},  {{360, 180}, 9},
        {{360, 280}, 10}, {{360, 380}, 11}, {{200, 160}, 12}, {{600, 110}, 13}, {{27, 25}, 14},
        {{0, 0}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitHotArea(areas, c.at), c.type) << "(" << c.at.x << "," << c.at.y << ")";
}

TEST(HotAreas, TheFirstAreaInIndexOrderWinsWhereAreasOverlap) {
    auto areas = MakeHotAreas();
    areas[13].rect = {400, 100, 600, 125}; // now also covers the location link (area 0)
    areas[3].rect = areas[2].rect;
    EXPECT_EQ(HitHotArea(areas, {450, 110}), 0);
    EXPECT_EQ(HitHotArea(areas, {420, 110}), 13);
    EXPECT_EQ(HitHotArea(areas, {750, 45}), 2);
}

} // namespace
