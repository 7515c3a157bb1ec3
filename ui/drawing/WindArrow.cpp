// The wind compass element: its design, its data and the replay of the wind samples.
#include "ui/drawing/WindArrow.h"

#include "data/ConnectionStatus.h"
#include "platform/Messages.h"
#include "platform/TimeText.h"
#include "ui/drawing/ScreenRegions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace ui::drawing {

CBoltDrawingWindArrow::CBoltDrawingWindArrow(platform::EventLoop& loop,
                                             platform::TargetId ownerWindow)
    : loop_(loop) {
    owner = ownerWindow;
    rect = kScreenRegions[kRegionWindCompass];
}

CBoltDrawingWindArrow::~CBoltDrawingWindArrow() {
    if (timer && id_)
        loop_.killTimer(id_, kTimerId);
}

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

int CBoltDrawingWindArrow::ApplyDesign(const data::DesignRecord* design) {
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
                                    data::CLiveSamples& windSamples,
                                    const data::ScreenPositions* places) {
    target = &canvas;
    observation = &shown;
    samples = &windSamples;
    positions = places;
    if (windSamples.count <= 0)
        return;
    temperature = static_cast<float>(shown.temperature.value().value_or(0));
    timePerSample = static_cast<unsigned>(std::max(0, windSamples.intervalMs)) /
                    static_cast<unsigned>(windSamples.count);
    sampleIndex = std::min(windSamples.count, data::CLiveSamples::kMaxSamples) - 1;
    if (shown.liveFlag == 0) {
        if (timer) {
            loop_.killTimer(id_, kTimerId);
            timer = 0;
        }
        ShowSampleAtOnce(sampleIndex);
    } else if (sampleIndex < data::CLiveSamples::kMaxSamples) {
        StartAnimation(sampleIndex);
    }
}

void CBoltDrawingWindArrow::ShowSampleAtOnce(int index) {
    const std::optional<float>& direction = samples->sampleDirections[static_cast<size_t>(index)];
    arrowShown_ = direction.has_value();
    if (direction) {
        targetAngle = DirectionToAngle(*direction);
        currentAngle = targetAngle;
    }
    speedText = samples->sampleSpeeds[static_cast<size_t>(index)];
    extraText = samples->sampleExtras[static_cast<size_t>(index)];
    Repaint();
}

void CBoltDrawingWindArrow::StartAnimation(int index) {
    const std::optional<float>& direction = samples->sampleDirections[static_cast<size_t>(index)];
    const bool wasShown = arrowShown_;
    arrowShown_ = direction.has_value();
    if (direction) {
        targetAngle = DirectionToAngle(*direction);
        // An arrow that is not on the compass (never drawn, or the sample before had no
        // direction) appears at its direction rather than turning from an old one.
        if (currentAngle == kNeverDrawn || !wasShown)
            currentAngle = targetAngle;
    } else {
        targetAngle = currentAngle; // no arrow, nothing turns: the sample's time is only waited
    }
    speedText = samples->sampleSpeeds[static_cast<size_t>(index)];
    extraText = samples->sampleExtras[static_cast<size_t>(index)];
    Repaint();
    TurnPlan plan = PlanTurn(currentAngle, targetAngle, timePerSample);
    remaining = plan.remaining;
    steps = plan.steps;
    angularStep = plan.step;
    periodMs = plan.periodMs;
    stepsDone = 0;
    if (!id_)
        return; // no message target: the arrow stays where it was drawn
    if (timer)
        loop_.killTimer(id_, kTimerId);
    loop_.setTimer(id_, kTimerId, periodMs);
    timer = kTimerId;
}

intptr_t CBoltDrawingWindArrow::handleMessage(uint32_t msg, uintptr_t wParam, intptr_t) {
    if (msg == platform::kMsgTimer && wParam == kTimerId)
        OnReplayTimer();
    return 0;
}

void CBoltDrawingWindArrow::OnReplayTimer() {
    if (!samples)
        return;
    if (stepsDone <= steps && samples->fromFullRecord == 0 && data::ConnectionStatus() != -9) {
        currentAngle = targetAngle - remaining + angularStep * static_cast<float>(stepsDone);
        RepaintStep();
        if (owner)
            loop_.post(owner, kMsgRepaintRegion, kRegionWindCompass);
        ++stepsDone;
        return;
    }
    --sampleIndex;
    if (sampleIndex >= 0 && sampleIndex < data::CLiveSamples::kMaxSamples &&
        samples->fromFullRecord == 0) {
        StartAnimation(sampleIndex);
        return;
    }
    loop_.killTimer(id_, kTimerId);
    timer = 0;
    samples->fromFullRecord = 1;
}

void CBoltDrawingWindArrow::Stop() {
    if (timer && id_)
        loop_.killTimer(id_, kTimerId);
    timer = 0;
}

std::optional<ArrowHead> CBoltDrawingWindArrow::HeadNow() const {
    if (!arrowShown_)
        return std::nullopt;
    return ArrowHeadAt(kCentre, kTipRadius, kBarbLength, currentAngle);
}

void CBoltDrawingWindArrow::Repaint() {
    if (!target)
        return;
    const Scene scene = CurrentScene();
    const std::optional<ArrowHead> head = HeadNow();
    DrawScene(scene, head, nullptr);
    drawn_ = scene;
    drawnHead_ = head;
    drawnValid_ = true;
}

void CBoltDrawingWindArrow::RepaintStep() {
    if (!target)
        return;
    const Scene scene = CurrentScene();
    const std::optional<ArrowHead> head = HeadNow();
    const std::optional<platform::Rect> area = StepArea(scene, head);
    DrawScene(scene, head, area ? &*area : nullptr);
    drawn_ = scene;
    drawnHead_ = head;
    drawnValid_ = true;
}

CBoltDrawingWindArrow::Scene CBoltDrawingWindArrow::CurrentScene() const {
    Scene scene;
    scene.target = target;
    scene.background = background;
    scene.arrowR = arrowR;
    scene.arrowG = arrowG;
    scene.arrowB = arrowB;
    scene.colour = colour;
    scene.shadow = shadow;
    scene.depth = depth;
    scene.speedText = speedText;
    scene.extraText = extraText;
    scene.units = units;
    scene.cold =
        (scene.units == 0 && temperature < 70.0f) || (scene.units == 1 && temperature < 21.0f);
    if (observation && positions && (*positions)[0].first != data::kNotPlaced) {
        scene.clockShown = true;
        scene.clockAt = {(*positions)[0].first, (*positions)[0].second};
        scene.clock = platform::CLocaleTimeText("%I:%M:%S %p", loop_.clock().localTime());
    }
    return scene;
}

} // namespace ui::drawing
