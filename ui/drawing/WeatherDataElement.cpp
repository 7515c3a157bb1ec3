#include "ui/drawing/WeatherDataElement.h"

#include <optional>

namespace ui::drawing {

using platform::TextAnchor;

namespace {
// Items drawn by their own steps (0, 1, 2) or by other elements (4 wind, 9 pressure).
bool drawnElsewhere(int item) {
    return item == 0 || item == 1 || item == 2 || item == 4 || item == 9;
}
} // namespace

int CBoltDrawingWeatherData::CreateFonts() {
    int ok = CreateArialFont(valueFont, 8, 700);
    ok &= CreateArialFont(statusFont, 8, 700);
    ok &= CreateArialFont(temperatureFont, 20, 700);
    ok &= CreateArialFont(cityFont, 8, 400);
    ok &= CreateArialFont(smallValueFont, 9, 700);
    return ok;
}

int CBoltDrawingWeatherData::ApplyDesign(const data::DesignRecord* d) {
    design = d;
    if (!d)
        return 0;
    colour = DesignColour(d->dataR, d->dataG, d->dataB);
    shadow = DesignColour(d->dataShadowR, d->dataShadowG, d->dataShadowB);
    return 1;
}

void CBoltDrawingWeatherData::Draw(platform::Canvas& canvas, const data::Observation& observation,
                                   const data::ScreenPositions& positions) {
    if (!design)
        return;
    target = &canvas;
    const int depth = design->dataShadowDepth;
    auto place = [&](int position, int down = 0) -> std::optional<platform::Point> {
        const auto [x, y] = positions[position];
        if (x == data::kNotPlaced || y == data::kNotPlaced)
            return std::nullopt;
        return platform::Point{x, y + down};
    };
    auto draw = [&](std::optional<platform::Point> at, const std::string& text,
                    const COrvexFont& font, TextAnchor how) {
        if (at)
            DrawDataText(canvas, *at, text, font.spec(), colour, shadow, depth, how);
    };

    for (int i = 0; i <= kLastValue; ++i)
        if (!drawnElsewhere(i))
            draw(place(i), observation.textAt(i), valueFont, TextAnchor::LeftBaseline);
    draw(place(41), observation.gustText, valueFont, TextAnchor::LeftBaseline);
    draw(place(0), observation.timeText, smallValueFont, TextAnchor::CentreBaseline);
    draw(place(1), observation.dateText, smallValueFont, TextAnchor::CentreBaseline);
    draw(place(34), observation.stationName1, statusFont, TextAnchor::CentreBaseline);
    draw(place(34, 14), observation.stationName2, statusFont, TextAnchor::CentreBaseline);
    if (!observation.stationName2.empty())
        draw(place(36), observation.cityState, cityFont, TextAnchor::CentreBaseline);
    else
        draw(place(34, 16), observation.cityState, cityFont, TextAnchor::CentreBaseline);
    draw(place(2), data::LargeTemperatureText(observation), temperatureFont,
         TextAnchor::CentreBaseline);
}

} // namespace ui::drawing
