#include "ui/drawing/HotAreas.h"

namespace ui::drawing {

namespace {
constexpr platform::Rect kRects[kHotAreaCount] = {
    {448, 106, 537, 119}, // location link
    {0, 0, 0, 0},         // unused
    {748, 39, 763, 53},   // minimise
    {764, 39, 780, 53},   // close
    {729, 38, 746, 53},   // menu
    {191, 420, 305, 440}, // station details
    {433, 231, 464, 246}, // forecast links of the three days
    {433, 330, 464, 345}, {433, 429, 464, 444},
    {352, 170, 405, 205}, // forecast pictures of the three days
    {352, 270, 405, 305}, {352, 370, 405, 405},
    {176, 152, 325, 177}, // station name
    {550, 102, 763, 121}, // share link
    {27, 25, 144, 113},   // home
};
} // namespace

HotAreas MakeHotAreas() {
    HotAreas areas;
    for (int i = 0; i < kHotAreaCount; ++i)
        areas[i] = {kRects[i], i, false};
    return areas;
}

HotAreaAction ActionOf(int type) {
    switch (type) {
    case 0:
        return HotAreaAction::LocationManager;
    case 2:
        return HotAreaAction::Minimise;
    case 3:
        return HotAreaAction::Close;
    case 4:
        return HotAreaAction::PopupMenu;
    case 5:
    case 12:
        return HotAreaAction::StationPage;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
        return HotAreaAction::ForecastTab;
    case 13:
        return HotAreaAction::ShareLink;
    case 14:
        return HotAreaAction::LiveTab;
    default:
        return HotAreaAction::None;
    }
}

int HitHotArea(const HotAreas& areas, platform::Point point) {
    for (const HotArea& area : areas)
        if (area.rect.contains(point))
            return area.type;
    return -1;
}

void ResetHotAreaHighlights(HotAreas& areas) {
    for (HotArea& area : areas)
        area.highlighted = false;
}

} // namespace ui::drawing
