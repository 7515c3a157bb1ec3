#pragma once

#include "platform/Geometry.h"

#include <array>

namespace ui::drawing {

// What a release over a hot area does; the main window carries it out.
enum class HotAreaAction {
    None,            // never hit
    LocationManager, // deferred action 7
    Minimise,
    Close,
    PopupMenu,   // post 0x8064 with lParam 0x8065; also on a right press
    StationPage, // current tab "_TAB_UNKOWN_", then the design's "StatClks" page
    ForecastTab, // select "_TAB_FORECAST_"
    ShareLink,   // open the design's share-link address outside
    LiveTab,     // select "_TAB_LIVE_"
};

// A clickable area of the window; its type is its index.
struct HotArea {
    platform::Rect rect;
    int type = 0;
    bool highlighted = false; // the highlight mark, cleared on every full repaint
};

constexpr int kHotAreaCount = 15;
using HotAreas = std::array<HotArea, kHotAreaCount>;

// The 15 areas at their fixed places.
HotAreas MakeHotAreas();
HotAreaAction ActionOf(int type);

// The first area in index order that contains the point; -1 when none does.
int HitHotArea(const HotAreas& areas, platform::Point point);

// Clears every highlight mark.
void ResetHotAreaHighlights(HotAreas& areas);

} // namespace ui::drawing
