#pragma once

// A compass replay whose every step is checked against the whole compass drawn again: on the
// memory canvas and with real glyphs on the desktop's canvas.
#include "data/LiveSamples.h"
#include "data/Observation.h"
#include "platform/Canvas.h"
#include "tests/support/TaskEnvironment.h"
#include "ui/drawing/WindArrow.h"

#include <functional>
#include <gtest/gtest.h>

namespace drawing_test {

struct ReplayCheck {
    int steps = 0;
    int lighterSteps = 0; // steps that drew fewer texts than the whole compass does
};

// Four samples turning the arrow over the speed, units, label and feels-like texts while the
// clock ticks past a second and the texts change from sample to sample. `textsDrawn` counts the
// texts drawn on the back buffer so far (0 when the canvas does not count).
inline ReplayCheck ReplayComparingEachStep(testing_support::TaskEnvironment& env,
                                           ui::drawing::CBoltDrawingWindArrow& compass,
                                           platform::Canvas& backBuffer,
                                           platform::Canvas& background, platform::Canvas& scratch,
                                           const std::function<size_t()>& textsDrawn) {
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            background.setPixel(x, y,
                                platform::rgb(uint8_t(x * 3), uint8_t(y * 5), uint8_t(x ^ y)));
    static const data::ScreenPositions places = data::FixedScreenPositions();
    static data::Observation observation;
    static data::CLiveSamples samples;
    observation = {};
    samples = {};
    compass.background = &background;
    compass.arrowR = 240;
    compass.arrowG = 120;
    compass.colour = platform::rgb(255, 255, 255);
    compass.shadow = platform::rgb(0, 0, 90);
    compass.depth = -2;
    observation.liveFlag = 1;
    observation.temperature = data::Reading("50");
    samples.fromFullRecord = 0;
    samples.count = 4;
    samples.intervalMs = 4000;
    const float directions[] = {200, 90, 300, 10};
    const char* speeds[] = {"3", "Calm", "17", "N/A"};
    const char* extras[] = {"48", "49", "", "51"};
    for (size_t i = 0; i < 4; ++i) {
        samples.sampleDirections[i] = directions[i];
        samples.sampleSpeeds[i] = speeds[i];
        samples.sampleExtras[i] = extras[i];
    }
    env.clock.setWallSeconds(1780315200 + 59); // the clock's text changes during the replay
    compass.SetData(backBuffer, observation, samples, &places);

    ReplayCheck check;
    while (samples.fromFullRecord == 0 && check.steps < 100) {
        const size_t before = textsDrawn();
        EXPECT_TRUE(env.fastForwardBy(compass.periodMs));
        ++check.steps;
        const size_t ofStep = textsDrawn() - before;
        scratch.copyFrom(backBuffer, {0, 0}, backBuffer.bounds());
        compass.Repaint(); // the whole compass, at the same angle and time
        check.lighterSteps += ofStep < textsDrawn() - before - ofStep;
        int differing = 0;
        for (int y = 0; y < backBuffer.height(); ++y)
            for (int x = 0; x < backBuffer.width(); ++x)
                differing += scratch.row(y)[x] != backBuffer.row(y)[x];
        EXPECT_EQ(differing, 0) << "step " << check.steps << " at angle " << compass.currentAngle;
        if (differing != 0)
            break;
    }
    return check;
}

} // namespace drawing_test
