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

namespace {

constexpr float kPi = 3.1415926f;
constexpr float kTwoPi = 6.2831852f;
constexpr float kDegree = 0.0174532f;
constexpr float kBarbSpread = 0.18f;
constexpr unsigned kFloorPeriodMs = 250;

uint8_t Darker(uint8_t v, int by) {
    return v > by ? static_cast<uint8_t>(v - by) : 0;
}

platform::Color Darkened(int r, int g, int b, int by) {
    return platform::rgb(Darker(static_cast<uint8_t>(r), by), Darker(static_cast<uint8_t>(g), by),
                         Darker(static_cast<uint8_t>(b), by));
}

float Fraction(float v) {
    return v - std::floor(v);
}

// One pixel of the line: the colour over the pixel already there, with weight w.
void Blend(platform::Canvas& canvas, int x, int y, platform::Color colour, float w) {
    platform::Color back = canvas.pixel(x, y);
    if (back == platform::kInvalidColor)
        return;
    auto mix = [w](int b, int f) {
        return static_cast<uint8_t>(b - static_cast<int>((b - f) * w));
    };
    canvas.setPixel(x, y,
                    platform::rgb(mix(platform::redOf(back), platform::redOf(colour)),
                                  mix(platform::greenOf(back), platform::greenOf(colour)),
                                  mix(platform::blueOf(back), platform::blueOf(colour))));
}

// One device pixel of the line on a canvas of more than one pixel per unit.
void BlendDevice(platform::Canvas& canvas, int x, int y, platform::Color colour, float w) {
    if (x < 0 || y < 0 || x >= canvas.deviceWidth() || y >= canvas.deviceHeight())
        return;
    uint32_t& px = canvas.row(y)[x];
    const platform::Color back = platform::Canvas::toColor(px);
    auto mix = [w](int b, int f) {
        return static_cast<uint8_t>(b - static_cast<int>((b - f) * w));
    };
    px = platform::Canvas::toPixel(
        platform::rgb(mix(platform::redOf(back), platform::redOf(colour)),
                      mix(platform::greenOf(back), platform::greenOf(colour)),
                      mix(platform::blueOf(back), platform::blueOf(colour))));
}

// The line in units, drawn once per device pixel of its width at the device pixels.
void DrawSmoothDeviceLine(platform::Canvas& canvas, platform::Color colour, int x0, int y0, int x1,
                          int y1);

} // namespace

void DrawSmoothLine(platform::Canvas& canvas, platform::Color colour, int x0, int y0, int x1,
                    int y1) {
    if (canvas.scale() > 1) {
        DrawSmoothDeviceLine(canvas, colour, x0, y0, x1, y1);
        return;
    }
    const bool steep = std::abs(y1 - y0) >= std::abs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // (major, minor) back to canvas coordinates.
    auto plot = [&](int major, int minor, float w) {
        if (steep)
            Blend(canvas, minor, major, colour, w);
        else
            Blend(canvas, major, minor, colour, w);
    };
    const float dx = static_cast<float>(x1 - x0);
    const float gradient = dx == 0 ? 1.0f : static_cast<float>(y1 - y0) / dx;

    // First end.
    float yEnd = static_cast<float>(y0);
    float gap = 1.0f - Fraction(static_cast<float>(x0) + 0.5f);
    int yPixel = static_cast<int>(std::floor(yEnd));
    plot(x0, yPixel, (1.0f - Fraction(yEnd)) * gap);
    plot(x0, yPixel + 1, Fraction(yEnd) * gap);
    float minor = yEnd + gradient;

    // Second end.
    yEnd = static_cast<float>(y1);
    gap = 1.0f - Fraction(static_cast<float>(x1) - 0.5f);
    yPixel = static_cast<int>(std::floor(yEnd));
    plot(x1, yPixel, (1.0f - Fraction(yEnd)) * gap);
    plot(x1, yPixel + 1, Fraction(yEnd) * gap);

    for (int x = x0 + 1; x < x1; ++x) {
        int base = static_cast<int>(std::floor(minor));
        plot(x, base, 1.0f - Fraction(minor));
        plot(x, base + 1, Fraction(minor));
        minor += gradient;
    }
}

namespace {

void DrawSmoothDeviceLine(platform::Canvas& canvas, platform::Color colour, int x0, int y0, int x1,
                          int y1) {
    const int scale = canvas.scale();
    // Device pixels of the units' centres; the line is `scale` pixels wide across its run.
    const float half = static_cast<float>(scale - 1) / 2.0f;
    float ax = static_cast<float>(x0 * scale) + half, ay = static_cast<float>(y0 * scale) + half;
    float bx = static_cast<float>(x1 * scale) + half, by = static_cast<float>(y1 * scale) + half;
    const bool steep = std::fabs(by - ay) >= std::fabs(bx - ax);
    if (steep) {
        std::swap(ax, ay);
        std::swap(bx, by);
    }
    if (ax > bx) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const float gradient = bx == ax ? 0.0f : (by - ay) / (bx - ax);
    const int first = static_cast<int>(std::floor(ax - half));
    const int last = static_cast<int>(std::floor(bx + half));
    for (int major = first; major <= last; ++major) {
        const float along = std::clamp(static_cast<float>(major), ax, bx);
        const float centre = ay + (along - ax) * gradient;
        for (int offset = 0; offset < scale; ++offset) {
            const float minor = centre - half + static_cast<float>(offset);
            const int base = static_cast<int>(std::floor(minor));
            const float f = Fraction(minor);
            if (steep) {
                BlendDevice(canvas, base, major, colour, 1.0f - f);
                BlendDevice(canvas, base + 1, major, colour, f);
            } else {
                BlendDevice(canvas, major, base, colour, 1.0f - f);
                BlendDevice(canvas, major, base + 1, colour, f);
            }
        }
    }
}

} // namespace

float DirectionToAngle(float degrees) {
    float a = 450.0f - degrees;
    if (a > 360.0f)
        a -= 360.0f;
    if (a < 0.0f)
        a += 360.0f;
    return a * kDegree;
}

ArrowHead ArrowHeadAt(platform::Point centre, int tipRadius, int barbLength, float theta) {
    auto round = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
    const double tx = centre.x + tipRadius * std::cos(theta);
    const double ty = centre.y - tipRadius * std::sin(theta);
    auto from = [&](double length, double angle) {
        return platform::Point{round(tx + length * std::cos(angle)),
                               round(ty - length * std::sin(angle))};
    };
    return {platform::Point{round(tx), round(ty)}, from(barbLength, theta - kBarbSpread),
            from(barbLength, theta + kBarbSpread), from(0.8 * barbLength, theta)};
}

TurnPlan PlanTurn(float current, float target, unsigned timePerSampleMs) {
    TurnPlan plan;
    plan.remaining = target - current;
    if (plan.remaining > kPi)
        plan.remaining -= kTwoPi;
    else if (plan.remaining < -kPi)
        plan.remaining += kTwoPi;
    plan.steps = std::max(1, static_cast<int>(std::fabs(plan.remaining) / 0.018f));
    plan.periodMs = timePerSampleMs / static_cast<unsigned>(plan.steps);
    plan.step = plan.remaining > 0 ? 0.018f : -0.018f;
    if (plan.periodMs < kFloorPeriodMs) {
        plan.periodMs = kFloorPeriodMs;
        plan.steps = std::max(1, static_cast<int>(timePerSampleMs / kFloorPeriodMs));
        plan.step = plan.remaining / static_cast<float>(plan.steps);
    }
    return plan;
}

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
    const platform::Color edge = Darkened(arrowR, arrowG, arrowB, 40);
    const platform::Color face = DesignColour(arrowR, arrowG, arrowB);
    const platform::Point lit[] = {head.tip, head.barb2, head.notch};
    const platform::Point back[] = {head.barb1, head.barb2, head.notch};
    const platform::Point side[] = {head.tip, head.barb1, head.notch};
    target->polygon(lit, face, edge);
    target->polygon(back, Darkened(arrowR, arrowG, arrowB, 80), edge);
    target->polygon(side, edge, edge);
    DrawSmoothLine(*target, face, head.tip.x, head.tip.y, head.barb1.x, head.barb1.y);
    DrawSmoothLine(*target, face, head.barb1.x, head.barb1.y, head.barb2.x, head.barb2.y);
    DrawSmoothLine(*target, face, head.barb2.x, head.barb2.y, head.tip.x, head.tip.y);
}

} // namespace ui::drawing
