#include "ui/drawing/ForecastDay.h"

#include "data/ForecastIcons.h"
#include "ui/drawing/BoltDrawing.h"

#include <algorithm>
#include <cstdlib>

namespace ui::drawing {

using platform::TextAnchor;

int ForecastDayElement::Create(const platform::Rect& where) {
    rect = where;
    iconPicture.rect = {rect.left, rect.top, rect.left + 50, rect.top + 42};
    highAnchor = {rect.right + 7, rect.top + 16};
    lowAnchor = {rect.right + 7, rect.top + 30};
    line1Anchor = {354, rect.top + 54};
    line2Anchor = {354, rect.top + 66};
    dayAnchor = {407, rect.top - 12};
    if (!CreateArialFont(boldFont, 8, 700))
        return 0;
    return CreateArialFont(smallFont, 7, 200);
}

void ForecastDayElement::SetData(const ForecastDayData& day) {
    dayName = day.dayName;
    high = day.high;
    low = day.low;
    iconNumber = day.icon;
    line1 = FirstCharacters(day.condition1, kLine1Chars);
    line2 = FirstCharacters(day.condition2, kLine2Chars);
    if (iconNumber >= 0 && iconNumber <= kLastBuiltInIcon) {
        iconPicture.LoadFromResource(kFirstIconResource + iconNumber);
        return;
    }
    if (!iconPicture.LoadFromFile(data::ForecastIconPath(iconNumber)))
        iconPicture.LoadFromResource(kFallbackIconResource);
}

void ForecastDayElement::Draw(const data::DesignRecord& design, platform::Canvas& canvas) const {
    iconPicture.Draw(canvas);

    const platform::Color data = DesignColour(design.dataR, design.dataG, design.dataB);
    const platform::Color dataShadow =
        DesignColour(design.dataShadowR, design.dataShadowG, design.dataShadowB);
    const platform::Color condition =
        DesignColour(design.conditionR, design.conditionG, design.conditionB);
    const platform::Color conditionShadow =
        DesignColour(design.conditionShadowR, design.conditionShadowG, design.conditionShadowB);
    // Shadows only for a non-zero depth, at (x + d, y + |d|).
    auto text = [&](platform::Point at, const std::string& s, const COrvexFont& font,
                    platform::Color colour, platform::Color shadow, int depth, TextAnchor how) {
        if (depth != 0) {
            const int d = std::clamp(depth, -32768, 32767);
            canvas.drawText({at.x + d, at.y + std::abs(d)}, s, font.spec(), shadow, how);
        }
        canvas.drawText(at, s, font.spec(), colour, how);
    };

    const int dataDepth = design.dataShadowDepth;
    text(dayAnchor, dayName, boldFont, data, dataShadow, dataDepth, TextAnchor::CentreBaseline);
    text(highAnchor, "High: " + high, boldFont, data, dataShadow, dataDepth,
         TextAnchor::LeftBaseline);
    text(lowAnchor, "Low: " + low, boldFont, data, dataShadow, dataDepth, TextAnchor::LeftBaseline);
    const int conditionDepth = design.conditionShadowDepth;
    text(line1Anchor, line1, smallFont, condition, conditionShadow, conditionDepth,
         TextAnchor::LeftBaseline);
    text(line2Anchor, line2, smallFont, condition, conditionShadow, conditionDepth,
         TextAnchor::LeftBaseline);
}

} // namespace ui::drawing
