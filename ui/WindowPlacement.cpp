#include "ui/WindowPlacement.h"

#include <algorithm>
#include <cstdlib>

namespace ui {

using platform::Point;
using platform::Size;

Size PlacementScreen(Size workArea) {
    return {std::max(workArea.width, 800), std::max(workArea.height, 600)};
}

Point ClampStoredPosition(Point stored, Size screen) {
    Point p{std::min(stored.x, screen.width - 800), std::min(stored.y, screen.height - 600)};
    return {std::max(p.x, 0), std::max(p.y, 0)};
}

Point KeepReachable(Point p, Size screen) {
    if (p.x < -kWindowWidth)
        p.x = -890;
    if (p.y < -kWindowHeight)
        p.y = -665;
    if (p.x >= screen.width)
        p.x = screen.width - 50;
    if (p.y > screen.height)
        p.y = screen.height - 50;
    return p;
}

Point StoredAfterMove(Point p, Size workArea) {
    return {std::clamp(p.x, 0, std::max(workArea.width, 0)),
            std::clamp(p.y, 0, std::max(workArea.height, 0))};
}

bool BeyondJitter(Point last, Point now) {
    return std::abs(now.x - last.x) > 3 || std::abs(now.y - last.y) > 3;
}

} // namespace ui
