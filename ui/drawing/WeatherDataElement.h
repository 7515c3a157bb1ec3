#pragma once

#include "data/DesignRecord.h"
#include "data/Observation.h"
#include "ui/drawing/BoltDrawing.h"
#include "ui/drawing/Fonts.h"

namespace ui::drawing {

// The live readings at their screen places: values, station names, place, gust
// text and the large temperature, each over its shadow.
class CBoltDrawingWeatherData : public CBoltDrawing {
public:
    static constexpr int kLastValue = 32;

    CBoltDrawingWeatherData() { rect = {150, 125, 350, 448}; }

    int CreateFonts();
    int ApplyDesign(const data::DesignRecord* design);
    void Draw(platform::Canvas& canvas, const data::Observation& observation,
              const data::ScreenPositions& positions);

    COrvexFont valueFont;
    COrvexFont temperatureFont;
    COrvexFont statusFont;
    COrvexFont cityFont;
    COrvexFont smallValueFont;
    platform::Color colour = 0;
    platform::Color shadow = 0;
    const data::DesignRecord* design = nullptr;
};

} // namespace ui::drawing
