#include "ui/drawing/WindArrow.h"

#include "platform/Messages.h"
#include "settings/ProcessValues.h"
#include "ui/drawing/ScreenRegions.h"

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

} // namespace

void DrawSmoothLine(platform::Canvas& canvas, platform::Color colour, int x0, int y0, int x1,
                    int y1) {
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
    targetAngle = DirectionToAngle(samples->sampleDirections[static_cast<size_t>(index)]);
    currentAngle = targetAngle;
    speedText = samples->sampleSpeeds[static_cast<size_t>(index)];
    extraText = samples->sampleExtras[static_cast<size_t>(index)];
    Repaint();
}

void CBoltDrawingWindArrow::StartAnimation(int index) {
    targetAngle = DirectionToAngle(samples->sampleDirections[static_cast<size_t>(index)]);
    if (currentAngle == kNeverDrawn)
        currentAngle = targetAngle;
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
    if (stepsDone <= steps && samples->fromFullRecord == 0 &&
        settings::Process().connectionStatus.load() != -9) {
        currentAngle = targetAngle - remaining + angularStep * static_cast<float>(stepsDone);
        Repaint();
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

void CBoltDrawingWindArrow::Repaint() {
    if (!target)
        return;
    DrawArrow();
    DrawSpeedAndUnits();
    DrawExtraText();
    DrawClock();
}

void CBoltDrawingWindArrow::DrawArrow() {
    if (background)
        target->copyFrom(*background, {rect.left, rect.top}, rect);
    const ArrowHead head = ArrowHeadAt(kCentre, kTipRadius, kBarbLength, currentAngle);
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

void CBoltDrawingWindArrow::DrawSpeedAndUnits() {
    const bool word = speedText.find_first_of("NAna") != std::string::npos;
    DrawDataText(*target, kSpeedAnchor, speedText, (word ? speedTextFont : speedFont).spec(),
                 colour, shadow, depth, platform::TextAnchor::CentreBaseline);
    const char* units = settings::Process().units.load() == 0 ? "MPH" : "km/h";
    DrawDataText(*target, kUnitsAnchor, units, unitsFont.spec(), colour, shadow, depth,
                 platform::TextAnchor::CentreBaseline);
}

void CBoltDrawingWindArrow::DrawExtraText() {
    const int units = settings::Process().units.load();
    const bool cold = (units == 0 && temperature < 70.0f) || (units == 1 && temperature < 21.0f);
    if (background && cold)
        target->copyFrom(*background, {442, 474}, {240, 327, 240 + 58, 327 + 11});
    DrawDataText(*target, {300, 336}, extraText, extraFont.spec(), colour, shadow, depth,
                 platform::TextAnchor::LeftBaseline);
}

void CBoltDrawingWindArrow::DrawClock() {
    if (!observation || !positions)
        return;
    const auto [x, y] = (*positions)[0];
    if (x == data::kNotPlaced)
        return;
    time_t now = static_cast<time_t>(loop_.clock().wallSeconds());
    tm local{};
    char text[128] = "";
    if (!localtime_r(&now, &local) || strftime(text, sizeof text, "%I:%M:%S %p", &local) == 0)
        text[0] = '\0';
    DrawDataText(*target, {x, y}, text, clockFont.spec(), colour, shadow, depth,
                 platform::TextAnchor::CentreBaseline);
}

} // namespace ui::drawing
