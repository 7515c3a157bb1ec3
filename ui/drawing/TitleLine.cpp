#include "ui/drawing/TitleLine.h"

namespace ui::drawing {

using platform::TextAnchor;

void TitleStyle::Apply(const data::DesignRecord& d) {
    colour = DesignColour(d.titleR, d.titleG, d.titleB);
    shadow = DesignColour(d.titleShadowR, d.titleShadowG, d.titleShadowB);
    depth = d.titleShadowDepth;
}

std::string CBoltDrawingTitle::BuildText(const std::string& place, const std::string& zipCode) {
    return std::string("My Vederiv: ") + " " + place + " " + zipCode;
}

int CBoltDrawingTitle::CreateFonts() {
    return CreateArialFont(font, 9, 400);
}

int CBoltDrawingTitle::ApplyDesign(const data::DesignRecord* design) {
    if (!design)
        return 0;
    style.Apply(*design);
    return 1;
}

void CBoltDrawingTitle::Draw(platform::Canvas& canvas) {
    target = &canvas;
    DrawTitleText(canvas, kAnchor, text, font.spec(), style.colour, style.shadow, style.depth,
                  TextAnchor::LeftBaseline);
}

int CBoltDrawingPartnerName::CreateFonts() {
    return CreateArialFont(font, 9, 700);
}

int CBoltDrawingPartnerName::ApplyDesign(const data::DesignRecord* design) {
    if (!design)
        return 0;
    style.Apply(*design);
    text = design->partnerName;
    return 1;
}

void CBoltDrawingPartnerName::Draw(platform::Canvas& canvas) {
    target = &canvas;
    DrawTitleText(canvas, kAnchor, text.empty() ? "Nimbolt" : text, font.spec(), style.colour,
                  style.shadow, style.depth, TextAnchor::RightBaseline);
}

int CBoltDrawingShareBolt::CreateFonts() {
    return CreateArialFont(font, 7, 400, true);
}

int CBoltDrawingShareBolt::ApplyDesign(const data::DesignRecord* design) {
    if (!design)
        return 0;
    style.Apply(*design);
    text = design->shreBoltText;
    return 1;
}

void CBoltDrawingShareBolt::Draw(platform::Canvas& canvas) {
    target = &canvas;
    DrawTitleText(canvas, kAnchor, text, font.spec(), style.colour, style.shadow, style.depth,
                  TextAnchor::RightBaseline);
}

} // namespace ui::drawing
