#include "ui/drawing/Thermometer.h"

#include "ui/drawing/BoltDrawing.h"

#include <algorithm>
#include <cmath>

namespace ui::drawing {

int ThermometerBar::ApplyDesign(const data::DesignRecord* design) {
    if (!design)
        return 0;
    if (hasBrush && design->fillerR == fillR && design->fillerG == fillG &&
        design->fillerB == fillB)
        return 1;
    fillR = design->fillerR;
    fillG = design->fillerG;
    fillB = design->fillerB;
    hasBrush = true;
    return 1;
}

int ThermometerBar::FilledHeight(double temperature) const {
    // A text that is no number reads as 0; NaN is taken the same way.
    if (std::isnan(temperature))
        temperature = 0;
    const double t = std::clamp(temperature, double(kLowest), double(kHighest));
    return int(std::trunc(std::trunc(t - minimum) * scale));
}

void ThermometerBar::Draw(platform::Canvas& canvas, std::optional<double> temperature) const {
    const platform::Rect bar{left, top, right, bottom};
    if (!background)
        return;
    canvas.copyFrom(*background, {left, top}, bar);
    if (!hasBrush || !temperature)
        return;
    canvas.fillRect({left, bottom - FilledHeight(*temperature), right, bottom},
                    DesignColour(fillR, fillG, fillB));
}

} // namespace ui::drawing
