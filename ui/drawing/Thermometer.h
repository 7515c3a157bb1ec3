#pragma once

#include "data/DesignRecord.h"
#include "platform/Canvas.h"

#include <optional>

namespace ui::drawing {

// The thermometer's bar, filled from the bottom in the design's Filler colour.
class ThermometerBar {
public:
    static constexpr int kLowest = -20;
    static constexpr int kHighest = 110;

    // The fixed geometry the main window gives it: bar (193, 225)–(203, 299), −25 at the
    // bottom, 0.561 pixels per degree.
    int left = 193, top = 225, right = 203, bottom = 299;
    int minimum = -25;
    float scale = 0.561f;
    const platform::Canvas* background = nullptr;

    // Takes the Filler colour; 0 without a design.
    int ApplyDesign(const data::DesignRecord* design);
    // Erases the bar from the background and fills it up to the temperature (clamped to
    // −20…110). Without a temperature the bar stays empty: no reading is not 0°.
    void Draw(platform::Canvas& canvas, std::optional<double> temperature) const;
    // Filled pixels for a temperature.
    int FilledHeight(double temperature) const;

    int fillR = -1, fillG = -1, fillB = -1; // cached; -1 until a design was applied
    bool hasBrush = false;
};

} // namespace ui::drawing
