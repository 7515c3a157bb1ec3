#pragma once

#include "platform/Geometry.h"

namespace ui {

constexpr int kWindowWidth = 940;
constexpr int kWindowHeight = 715;

// The screen as window placement counts it: never smaller than 800 × 600.
platform::Size PlacementScreen(platform::Size workArea);

// A stored position pulled onto the screen at load: at most screen − 800 × 600, at least 0.
platform::Point ClampStoredPosition(platform::Point stored, platform::Size screen);

// Before showing the full display: a window pushed off the screen comes back far enough to be
// grabbed again.
platform::Point KeepReachable(platform::Point position, platform::Size screen);

// A moved window's position as stored: each coordinate within 0 .. the work area's size.
platform::Point StoredAfterMove(platform::Point position, platform::Size workArea);

// Whether a mouse move counts: more than 3 pixels from the last position in some direction.
bool BeyondJitter(platform::Point last, platform::Point now);

} // namespace ui
