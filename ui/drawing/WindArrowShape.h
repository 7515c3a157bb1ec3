#pragma once

#include "platform/Canvas.h"

namespace ui::drawing {

// Anti-aliased line from (x0, y0) to (x1, y1) (Wu's method): each pixel blends the colour over
// what is already on the canvas, per channel b - trunc((b - f) * w).
void DrawSmoothLine(platform::Canvas& canvas, platform::Color colour, int x0, int y0, int x1,
                    int y1);

// Compass degrees (0 north, 90 east) as the screen angle in radians, counter-clockwise from east.
float DirectionToAngle(float degrees);

// The arrow head for angle `theta` about `centre`: tip, the two barbs and the notch.
struct ArrowHead {
    platform::Point tip, barb1, barb2, notch;
};
ArrowHead ArrowHeadAt(platform::Point centre, int tipRadius, int barbLength, float theta);

// How a turn from one direction to the next is played: `steps` steps of `step` radians every
// `periodMs`, never faster than every 250 ms.
struct TurnPlan {
    float remaining = 0; // the turn, within (-pi, pi]
    int steps = 1;
    float step = 0;
    unsigned periodMs = 0;
};
TurnPlan PlanTurn(float current, float target, unsigned timePerSampleMs);

// The head filled in the design's arrow colour (r, g, b), its faces shaded and its outline
// smooth.
void DrawArrowHead(platform::Canvas& canvas, const ArrowHead& head, int r, int g, int b);

} // namespace ui::drawing
