// The wind compass's scene: what a repaint draws, where it can ink, and the area a replay step
// redraws.
#include "ui/drawing/WindArrow.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ui::drawing {

namespace {

constexpr platform::Point kLabelSource{442, 474};
constexpr platform::Rect kLabel{240, 327, 240 + 58, 327 + 11};
constexpr platform::Point kExtraAnchor{300, 336};

const char* UnitsText(int units) {
    return units == 0 ? "MPH" : "km/h";
}

platform::Rect United(const platform::Rect& a, const platform::Rect& b) {
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
    return inner.empty() || (inner.left >= outer.left && inner.top >= outer.top &&
                             inner.right <= outer.right && inner.bottom <= outer.bottom);
}

bool Meets(const platform::Rect& a, const platform::Rect* area) {
    return !area || !a.intersected(*area).empty();
}

// Where text drawn as DrawDataText draws it can put ink: the advance box with room for the
// glyphs' overhang and antialiasing, and the same box where the shadow goes.
platform::Rect DataTextBox(const platform::Canvas& canvas, platform::Point at,
                           std::string_view text, const platform::FontSpec& font,
                           platform::TextAnchor how, int depth) {
    const platform::TextMetrics m = canvas.measureText(text, font);
    int left = at.x;
    if (how == platform::TextAnchor::CentreBaseline)
        left -= m.width / 2;
    else if (how == platform::TextAnchor::RightBaseline)
        left -= m.width;
    const int baseline = how == platform::TextAnchor::LeftTop ? at.y + m.ascent : at.y;
    const int side = font.pixelSize / 8 + 2; // bold glyphs reach a little past their advance
    const platform::Rect box{left - side, baseline - m.ascent - 2, left + m.width + side,
                             baseline + m.descent + 2};
    const int d = std::clamp(depth, -32768, 32767);
    return United(box, box.translated(d, std::abs(d)));
}

// The arrow head's pixels: its corners and the smooth outline's second pixel beside them; none
// without an arrow.
platform::Rect HeadBox(const std::optional<ArrowHead>& head) {
    if (!head)
        return {};
    platform::Rect box{head->tip.x, head->tip.y, head->tip.x + 1, head->tip.y + 1};
    for (const platform::Point& p : {head->barb1, head->barb2, head->notch})
        box = United(box, {p.x, p.y, p.x + 1, p.y + 1});
    return {box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
}

} // namespace

CBoltDrawingWindArrow::SceneBoxes CBoltDrawingWindArrow::BoxesOf(const Scene& scene) const {
    SceneBoxes boxes;
    const bool word = scene.speedText.find_first_of("NAna") != std::string::npos;
    boxes.speed = DataTextBox(*target, kSpeedAnchor, scene.speedText,
                              (word ? speedTextFont : speedFont).spec(),
                              platform::TextAnchor::CentreBaseline, scene.depth);
    boxes.units = DataTextBox(*target, kUnitsAnchor, UnitsText(scene.units), unitsFont.spec(),
                              platform::TextAnchor::CentreBaseline, scene.depth);
    if (scene.background && scene.cold)
        boxes.label = kLabel;
    boxes.extra = DataTextBox(*target, kExtraAnchor, scene.extraText, extraFont.spec(),
                              platform::TextAnchor::LeftBaseline, scene.depth);
    if (scene.clockShown)
        boxes.clock = DataTextBox(*target, scene.clockAt, scene.clock, clockFont.spec(),
                                  platform::TextAnchor::CentreBaseline, scene.depth);
    return boxes;
}

std::optional<platform::Rect>
CBoltDrawingWindArrow::StepArea(const Scene& scene, const std::optional<ArrowHead>& head) const {
    if (!drawnValid_ || !scene.background)
        return std::nullopt;
    Scene before = drawn_, now = scene;
    before.clock.clear();
    now.clock.clear();
    if (!(before == now))
        return std::nullopt;
    const SceneBoxes boxes = BoxesOf(scene);
    platform::Rect oldClock;
    if (drawn_.clockShown)
        oldClock = DataTextBox(*target, drawn_.clockAt, drawn_.clock, clockFont.spec(),
                               platform::TextAnchor::CentreBaseline, drawn_.depth);
    platform::Rect area = United(HeadBox(drawnHead_), HeadBox(head));
    if (drawn_.clock != scene.clock)
        area = United(area, United(oldClock, boxes.clock));
    const platform::Rect pieces[] = {boxes.speed, boxes.units, boxes.label,
                                     boxes.extra, boxes.clock, oldClock};
    // Only within the element is everything erased before it is drawn again: a step whose area
    // meets a piece reaching beyond it is drawn the way the whole compass is.
    if (!Inside(area, rect))
        return std::nullopt;
    // A piece that reaches into the area is erased and drawn whole, so the area grows to hold it.
    for (bool grown = true; grown;) {
        grown = false;
        for (const platform::Rect& piece : pieces) {
            if (piece.intersected(area).empty() || Inside(piece, area))
                continue;
            if (!Inside(piece, rect))
                return std::nullopt;
            area = United(area, piece);
            grown = true;
        }
    }
    return area;
}

void CBoltDrawingWindArrow::DrawScene(const Scene& scene, const std::optional<ArrowHead>& head,
                                      const platform::Rect* area) {
    if (scene.background)
        target->copyFrom(*scene.background, {(area ? *area : rect).left, (area ? *area : rect).top},
                         area ? *area : rect);
    if (head)
        DrawArrow(*head);
    const SceneBoxes boxes = area ? BoxesOf(scene) : SceneBoxes{};
    const bool word = scene.speedText.find_first_of("NAna") != std::string::npos;
    if (Meets(boxes.speed, area))
        DrawDataText(*target, kSpeedAnchor, scene.speedText,
                     (word ? speedTextFont : speedFont).spec(), scene.colour, scene.shadow,
                     scene.depth, platform::TextAnchor::CentreBaseline);
    if (Meets(boxes.units, area))
        DrawDataText(*target, kUnitsAnchor, UnitsText(scene.units), unitsFont.spec(), scene.colour,
                     scene.shadow, scene.depth, platform::TextAnchor::CentreBaseline);
    if (scene.background && scene.cold && Meets(kLabel, area))
        target->copyFrom(*scene.background, kLabelSource, kLabel);
    if (Meets(boxes.extra, area))
        DrawDataText(*target, kExtraAnchor, scene.extraText, extraFont.spec(), scene.colour,
                     scene.shadow, scene.depth, platform::TextAnchor::LeftBaseline);
    if (scene.clockShown && Meets(boxes.clock, area))
        DrawDataText(*target, scene.clockAt, scene.clock, clockFont.spec(), scene.colour,
                     scene.shadow, scene.depth, platform::TextAnchor::CentreBaseline);
}

void CBoltDrawingWindArrow::DrawArrow(const ArrowHead& head) {
    DrawArrowHead(*target, head, arrowR, arrowG, arrowB);
}

} // namespace ui::drawing
