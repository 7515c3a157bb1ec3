#pragma once

#include "data/DesignRecord.h"
#include "ui/drawing/BoltDrawing.h"
#include "ui/drawing/Fonts.h"

#include <string>

namespace ui::drawing {

// Colours and shadow depth of the title line, from the design's Title and Title shadow.
struct TitleStyle {
    platform::Color colour = 0xFFFFFF;
    platform::Color shadow = 0;
    int depth = 0;
    void Apply(const data::DesignRecord& design);
};

// "My Vederiv: " then the place and the ZIP code.
class CBoltDrawingTitle : public CBoltDrawing {
public:
    static constexpr platform::Point kAnchor{165, 117};

    CBoltDrawingTitle() { rect = {150, 101, 767, 124}; }
    static std::string BuildText(const std::string& place, const std::string& zipCode);

    int CreateFonts();
    int ApplyDesign(const data::DesignRecord* design);
    void Draw(platform::Canvas& canvas);

    std::string text; // built by the owner before drawing
    COrvexFont font;
    TitleStyle style;
};

// The design's partner name at the top right; "Nimbolt" when the design has none.
class CBoltDrawingPartnerName : public CBoltDrawing {
public:
    static constexpr platform::Point kAnchor{720, 50};

    CBoltDrawingPartnerName() { rect = {529, 35, 723, 54}; }
    int CreateFonts();
    int ApplyDesign(const data::DesignRecord* design);
    void Draw(platform::Canvas& canvas);

    std::string text;
    COrvexFont font;
    TitleStyle style;
};

// The underlined share link text at the right of the title line.
class CBoltDrawingShareBolt : public CBoltDrawing {
public:
    static constexpr platform::Point kAnchor{758, 117};

    CBoltDrawingShareBolt() { rect = {550, 102, 763, 121}; }
    int CreateFonts();
    int ApplyDesign(const data::DesignRecord* design);
    void Draw(platform::Canvas& canvas);

    std::string text;
    COrvexFont font;
    TitleStyle style;
};

} // namespace ui::drawing
