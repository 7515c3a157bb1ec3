// The compass arrow's geometry and its strokes: the smooth line, the head at an angle, the
// plan of a turn.
#include "ui/drawing/WindArrowShape.h"

#include "ui/drawing/BoltDrawing.h"

#include <algorithm>
#include <cmath>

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

void DrawArrowHead(platform::Canvas& canvas, const ArrowHead& head, int r, int g, int b) {
    const platform::Color edge = Darkened(r, g, b, 40);
    const platform::Color face = DesignColour(r, g, b);
    const platform::Point lit[] = {head.tip, head.barb2, head.notch};
    const platform::Point back[] = {head.barb1, head.barb2, head.notch};
    const platform::Point side[] = {head.tip, head.barb1, head.notch};
    canvas.polygon(lit, face, edge);
    canvas.polygon(back, Darkened(r, g, b, 80), edge);
    canvas.polygon(side, edge, edge);
    DrawSmoothLine(canvas, face, head.tip.x, head.tip.y, head.barb1.x, head.barb1.y);
    DrawSmoothLine(canvas, face, head.barb1.x, head.barb1.y, head.barb2.x, head.barb2.y);
    DrawSmoothLine(canvas, face, head.barb2.x, head.barb2.y, head.tip.x, head.tip.y);
}

} // namespace ui::drawing
