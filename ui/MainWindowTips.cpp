#include "ui/MainWindowTips.h"

namespace ui {

namespace {
// Rectangles are given as left, top, right, bottom.
struct TipRow {
    int id;
    int left, top, right, bottom;
    const char* text;
};
constexpr const char* kForecastTip = "Get your 7-day forecast!";
constexpr TipRow kTips[] = {
    {100, 448, 106, 537, 119, "Customize Nimbolt"},
    {102, 748, 39, 763, 53, "Minimize"},
    {103, 764, 39, 780, 53, "Minimize to Windows System Tray"},
    {104, 729, 38, 746, 53, "Options"},
    {105, 191, 420, 305, 440,
     "Check sunrise / sunset times, pressure, monthly rain rate & more..."},
    {106, 433, 231, 464, 246, kForecastTip},
    {107, 433, 330, 464, 345, kForecastTip},
    {108, 433, 429, 464, 444, kForecastTip},
    {109, 352, 170, 405, 205, kForecastTip},
    {110, 352, 270, 405, 305, kForecastTip},
    {111, 352, 370, 405, 405, kForecastTip},
    {112, 176, 152, 325, 177, "Learn more about this Nimbolt tracking station"},
    {113, 550, 102, 763, 121, "Tell a friend about Nimbolt"},
    {114, 27, 25, 144, 113, "Go to your home screen"},
    {115, 230, 190, 343, 338, "Current wind speed. 'N/A' indicates that no wind data is available"},
};
} // namespace

std::vector<platform::Tooltip> MainWindowTooltips() {
    std::vector<platform::Tooltip> tips;
    for (const auto& row : kTips)
        tips.push_back({row.id, {row.left, row.top, row.right, row.bottom}, row.text});
    return tips;
}

} // namespace ui
