#pragma once

#include "assets/ResourceNames.h"
#include "data/DesignRecord.h"
#include "platform/Image.h"
#include "ui/drawing/Fonts.h"
#include "ui/skin/SkinPicture.h"

#include <string>

namespace ui::drawing {

// What the forecast gives one day of the strip.
struct ForecastDayData {
    std::string dayName = "Third day";
    std::string high = "--";
    std::string low = "--";
    int icon = -1;
    std::string condition1; // the period's two condition texts
    std::string condition2;
};

// One day of the forecast strip: its condition picture, day name, high and low, and two lines
// of condition text.
class ForecastDayElement {
public:
    static constexpr int kLeft = 354;
    static constexpr int kRight = 404;
    static constexpr int kTops[3] = {176, 275, 374};
    static constexpr int kHeight = 42;
    static constexpr int kLastBuiltInIcon = nimbolt::assets::kConditionCodeCount - 1;
    static constexpr int kFirstIconResource = nimbolt::assets::kFirstConditionBitmap;
    static constexpr int kFallbackIconResource = nimbolt::assets::kConditionFallbackBitmap;
    static constexpr size_t kLine1Chars = 24;
    static constexpr size_t kLine2Chars = 18;

    explicit ForecastDayElement(platform::ImageDecoder& decoder) : iconPicture(decoder) {}

    // Places the element and its text anchors and makes its fonts; 0 when a font fails.
    int Create(const platform::Rect& where);
    // Takes the day's texts and loads its picture: a built-in one for 0..157, else the
    // downloaded one, else built-in picture 5037.
    void SetData(const ForecastDayData& day);
    void Draw(const data::DesignRecord& design, platform::Canvas& canvas) const;

    platform::Rect rect;
    skin::CSkinPicture iconPicture;
    COrvexFont boldFont;
    COrvexFont smallFont;
    platform::Point highAnchor, lowAnchor, line1Anchor, line2Anchor, dayAnchor;
    int iconNumber = -1;
    std::string dayName = "Third day";
    std::string high = "--";
    std::string low = "--";
    std::string line1;
    std::string line2;
};

} // namespace ui::drawing
