#include "ui/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

using platform::Point;
using platform::Size;

TEST(WindowPlacementTest, StoredPositionsComeOntoTheScreen) {
    const struct {
        Point stored;
        Size workArea;
        Point expected;
    } cases[] = {
        {{100, 100}, {1280, 1024}, {100, 100}},
        {{5000, 5000}, {1280, 1024}, {480, 424}},
        {{-50, -50}, {1280, 1024}, {0, 0}},
        {{5000, 5000}, {640, 480}, {0, 0}}, // counted as 800 × 600
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::ClampStoredPosition(c.stored, ui::PlacementScreen(c.workArea)), c.expected)
            << c.stored.x << "," << c.stored.y;
}

TEST(WindowPlacementTest, ShowingKeepsTheWindowWithinReach) {
    const Size screen{1280, 1024};
    EXPECT_EQ(ui::KeepReachable({-941, -716}, screen), (Point{-890, -665}));
    EXPECT_EQ(ui::KeepReachable({-940, -715}, screen), (Point{-940, -715}));
    EXPECT_EQ(ui::KeepReachable({1280, 1025}, screen), (Point{1230, 974}));
    EXPECT_EQ(ui::KeepReachable({1279, 1024}, screen), (Point{1279, 1024}));
}

TEST(WindowPlacementTest, JitterOfThreePixelsIsIgnored) {
    EXPECT_FALSE(ui::BeyondJitter({10, 10}, {13, 7}));
    EXPECT_TRUE(ui::BeyondJitter({10, 10}, {14, 10}));
    EXPECT_TRUE(ui::BeyondJitter({10, 10}, {10, 6}));
}

} // namespace
