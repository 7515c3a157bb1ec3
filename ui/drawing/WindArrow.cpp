#include "ui/drawing/WindArrow.h"

#include "ui/drawing/ScreenRegions.h"

namespace ui::drawing {

CBoltDrawingWindArrow::CBoltDrawingWindArrow(platform::EventLoop& loop,
                                             platform::TargetId ownerWindow)
    : loop_(loop) {
    owner = ownerWindow;
    rect = kScreenRegions[kRegionWindCompass];
}

CBoltDrawingWindArrow::~CBoltDrawingWindArrow() = default;

int CBoltDrawingWindArrow::CreateFonts() {
    if (id_.add(loop_, this) == 0)
        return 0;
    int ok = CreateArialFont(speedFont, 22, 700);
    ok &= CreateArialFont(speedTextFont, 10, 700);
    ok &= CreateArialFont(unitsFont, 7, 700);
    ok &= CreateArialFont(extraFont, 8, 700);
    ok &= CreateArialFont(clockFont, 9, 700);
    return ok;
}

int CBoltDrawingWindArrow::ApplyDesign(const data::CDesignData* design) {
    if (!design)
        return 0;
    arrowR = design->arrowR;
    arrowG = design->arrowG;
    arrowB = design->arrowB;
    colour = DesignColour(design->dataR, design->dataG, design->dataB);
    shadow = DesignColour(design->dataShadowR, design->dataShadowG, design->dataShadowB);
    depth = design->dataShadowDepth;
    return 1;
}

void CBoltDrawingWindArrow::SetData(platform::Canvas& canvas, const data::Observation& shown,
                                    const data::CLiveSamples& windSamples) {
    target = &canvas;
    observation = &shown;
    samples = &windSamples;
}

intptr_t CBoltDrawingWindArrow::handleMessage(uint32_t, uintptr_t, intptr_t) {
    return 0;
}

} // namespace ui::drawing
