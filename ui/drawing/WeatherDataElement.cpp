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

int CBoltDrawingWeatherData::ApplyDesign(const data::CDesignData* d) {
    design = d;
    if (!d)
        return 0;
    colour = DesignColour(d->dataR, d->dataG, d->dataB);
    shadow = DesignColour(d->dataShadowR, d->dataShadowG, d->dataShadowB);
    return 1;
}

void CBoltDrawingWeatherData::Draw(platform::Canvas& canvas, const data::CWeatherDataLogger& live) {
    if (!design)
        return;
    target = &canvas;
    const int depth = design->dataShadowDepth;
    const auto& values = live.texts.values;
    auto place = [&](int position, int down = 0) -> std::optional<platform::Point> {
        const auto [x, y] = live.screenPositions[position];
        if (x == kNotShown || y == kNotShown)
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
            draw(place(i), values[i], valueFont, TextAnchor::LeftBaseline);
    draw(place(41), live.gustText, valueFont, TextAnchor::LeftBaseline);
    draw(place(0), values[0], smallValueFont, TextAnchor::CentreBaseline);
    draw(place(1), values[1], smallValueFont, TextAnchor::CentreBaseline);
    draw(place(34), live.texts.stationName1, statusFont, TextAnchor::CentreBaseline);
    draw(place(34, 14), live.texts.stationName2, statusFont, TextAnchor::CentreBaseline);
    if (!live.texts.stationName2.empty())
        draw(place(36), live.texts.cityState, cityFont, TextAnchor::CentreBaseline);
    else
        draw(place(34, 16), live.texts.cityState, cityFont, TextAnchor::CentreBaseline);
    draw(place(2), values[2] + "°", temperatureFont, TextAnchor::CentreBaseline);
}

} // namespace ui::drawing
