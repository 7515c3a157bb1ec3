// The wind compass: the arrow's geometry, the smooth outline, and the replay of wind samples on
// virtual time.
#include "data/ConnectionStatus.h"
#include "data/ObservationReplies.h"
#include "platform/MemoryCanvas.h"
#include "platform/Messages.h"
#include "tests/drawing/CompassSteps.h"
#include "tests/drawing/DrawingFixture.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/RecordingTarget.h"
#include "tests/support/TaskEnvironment.h"
#include "ui/drawing/ScreenRegions.h"
#include "ui/drawing/WindArrow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

using namespace ui::drawing;
using platform::Point;

constexpr float kDeg = 0.0174532f;

TEST(WindCompassTest, HeadSitsWhereTheWindComesFromAndPointsAtTheCentre) {
    struct Case {
        float direction;
        Point tip, notch;
    };
    const Case cases[] = {
        {0, {285, 247}, {285, 223}},   // north: above the centre
        {90, {305, 267}, {329, 267}},  // east: to the right
        {180, {285, 287}, {285, 311}}, // south: below
        {270, {265, 267}, {241, 267}}, // west: to the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        ArrowHead head = ArrowHeadAt({285, 267}, 20, 30, DirectionToAngle(c.direction));
        EXPECT_EQ(head.tip, c.tip);
        EXPECT_EQ(head.notch, c.notch);
    }
}

TEST(WindCompassTest, TurnsTakeTheShortWayAndNeverStepFasterThanAQuarterSecond) {
    // 350° to 10°: 20° through north, not 340° back; 1000 ms a sample would mean 19 steps of
    // 52 ms, so 4 steps of a quarter turn each, 250 ms apart.
    TurnPlan quick = PlanTurn(DirectionToAngle(350), DirectionToAngle(10), 1000);
    EXPECT_NEAR(quick.remaining, -20 * kDeg, 1e-4);
    EXPECT_EQ(quick.steps, 4);
    EXPECT_EQ(quick.periodMs, 250u);
    EXPECT_NEAR(quick.step, -5 * kDeg, 1e-4);

    // The other way round, slowly: steps of 0.018 rad.
    TurnPlan slow = PlanTurn(DirectionToAngle(10), DirectionToAngle(350), 10000);
    EXPECT_NEAR(slow.remaining, 20 * kDeg, 1e-4);
    EXPECT_EQ(slow.steps, 19);
    EXPECT_EQ(slow.periodMs, 10000u / 19);
    EXPECT_FLOAT_EQ(slow.step, 0.018f);

    // No turn at all is still one step.
    EXPECT_EQ(PlanTurn(1.0f, 1.0f, 1000).steps, 1);
}

TEST(WindCompassTest, SmoothLineBlendsTwoPixelsPerColumn) {
    platform::MemoryCanvas canvas(6, 4, platform::rgb(0, 0, 0));
    DrawSmoothLine(canvas, platform::rgb(255, 255, 255), 0, 0, 4, 2);
    // Red channel of each pixel: the ends at half weight, the middle split by the slope.
    const int expected[4][6] = {
        {127, 127, 0, 0, 0, 0},
        {0, 127, 255, 127, 0, 0},
        {0, 0, 0, 127, 127, 0},
        {0, 0, 0, 0, 0, 0},
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(platform::redOf(canvas.pixel(x, y)), expected[y][x]) << x << "," << y;

    // A steep line walks along y, and the blend goes towards the colour from what was there.
    platform::MemoryCanvas grey(3, 5, platform::rgb(200, 200, 200));
    DrawSmoothLine(grey, platform::rgb(0, 0, 100), 1, 4, 1, 0);
    EXPECT_EQ(grey.pixel(1, 2), platform::rgb(0, 0, 100));
    EXPECT_EQ(grey.pixel(1, 0), platform::rgb(100, 100, 150)); // half weight at the end
    EXPECT_EQ(grey.pixel(0, 2), platform::rgb(200, 200, 200));
}

class CompassReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        data::PublishConnectionStatus(0);
        ASSERT_TRUE(compass.CreateFonts());
        compass.background = &background;
    }
    void TearDown() override { data::PublishConnectionStatus(-9); }

    testing_support::TaskEnvironment env;
    testing_support::RecordingTarget owner{env.loop};
    CBoltDrawingWindArrow compass{env.loop, owner.id};
    platform::MemoryCanvas background{940, 715, platform::rgb(10, 20, 30)};
    drawing_test::RecordingCanvas backBuffer;
    data::Observation observation;
    data::CLiveSamples samples;
};

TEST_F(CompassReplayTest, ReplaysFromTheNewestSampleToTheOldestThroughNorth) {
    observation.liveFlag = 1;
    samples.fromFullRecord = 0;
    samples.count = 2;
    samples.intervalMs = 2000; // 1000 ms a sample
    samples.sampleDirections[0] = 10;
    samples.sampleDirections[1] = 350; // newest, shown first
    samples.sampleSpeeds[0] = samples.sampleSpeeds[1] = "12";
    compass.SetData(backBuffer, observation, samples);
    EXPECT_NEAR(compass.currentAngle, DirectionToAngle(350), 1e-4);

    std::vector<float> angles;
    for (int i = 0; i < 40 && samples.fromFullRecord == 0; ++i) {
        ASSERT_TRUE(env.fastForwardBy(250));
        angles.push_back(compass.currentAngle);
    }
    EXPECT_EQ(samples.fromFullRecord, 1); // replay over: rebuild from the next observation
    EXPECT_EQ(compass.timer, 0u);
    EXPECT_NEAR(compass.currentAngle, DirectionToAngle(10), 1e-4);
    for (float a : angles) // never through south
        EXPECT_TRUE(a >= DirectionToAngle(10) - 1e-4 && a <= DirectionToAngle(350) + 1e-4) << a;
    // Each step asked the window for the compass region: 2 for the first sample, 5 for the
    // 4-step turn.
    EXPECT_EQ(owner.count(kMsgRepaintRegion, kRegionWindCompass), 7u);
}

TEST_F(CompassReplayTest, AStationWithoutLiveSamplesShowsTheNewestAtOnce) {
    observation.liveFlag = 0;
    samples.count = 3;
    samples.intervalMs = 3000;
    samples.sampleDirections[2] = 90;
    compass.arrowR = 240; // the design's arrow colour
    compass.SetData(backBuffer, observation, samples);
    EXPECT_NEAR(std::cos(compass.currentAngle), 1.0, 1e-4); // east: pointing along x
    EXPECT_EQ(compass.timer, 0u);
    // The head on the east side: its upper half in the arrow colour, its lower half 40 darker.
    EXPECT_EQ(backBuffer.pixel(327, 265), platform::rgb(240, 0, 0));
    EXPECT_EQ(backBuffer.pixel(328, 269), platform::rgb(200, 0, 0));
    EXPECT_EQ(backBuffer.pixel(285, 230), platform::rgb(10, 20, 30)); // nothing to the north
    ASSERT_TRUE(env.fastForwardBy(5000));
    EXPECT_EQ(owner.count(kMsgRepaintRegion), 0u);
}

// A poll's sample with an empty direction shows no arrow, not one pointing north, and still its
// speed; the next sample's arrow appears at its own direction.
TEST_F(CompassReplayTest, ASampleWithoutADirectionShowsNoArrow) {
    data::CompactReply reply;
    ASSERT_TRUE(data::ParseCompactData("2|71||||||3|2|90|6|--||5|--", reply));
    observation.liveFlag = 1;
    samples.fromFullRecord = 0;
    samples.count = 2;
    samples.intervalMs = 2000;
    for (size_t i = 0; i < 2; ++i) {
        samples.sampleDirections[i] = reply.samples[i].direction;
        samples.sampleSpeeds[i] = reply.samples[i].speed;
    }
    compass.arrowR = 240;
    const auto arrowPixels = [&] {
        int count = 0;
        const platform::Rect r = kScreenRegions[kRegionWindCompass];
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += backBuffer.pixel(x, y) == platform::rgb(240, 0, 0);
        return count;
    };
    compass.SetData(backBuffer, observation, samples); // the newest first: no direction
    EXPECT_EQ(arrowPixels(), 0);
    EXPECT_FALSE(backBuffer.drawn("5").empty()) << "the speed is shown all the same";
    ASSERT_TRUE(env.fastForwardBy(2000));
    EXPECT_EQ(arrowPixels(), 0);

    ASSERT_TRUE(env.fastForwardBy(1000)); // the oldest sample: east, at once
    EXPECT_EQ(backBuffer.pixel(327, 265), platform::rgb(240, 0, 0));
    EXPECT_NEAR(std::cos(compass.currentAngle), 1.0, 1e-4);
}

TEST_F(CompassReplayTest, TheFeelsLikeLabelShowsBelowSeventyDegrees) {
    const platform::Color label = platform::rgb(250, 250, 0);
    background.fillRect({442, 474, 500, 485}, label);
    for (auto [temperature, copied] : {std::pair{"69.9", true}, std::pair{"70.0", false}}) {
        SCOPED_TRACE(temperature);
        observation.temperature = data::Reading(temperature);
        samples.count = 1;
        compass.SetData(backBuffer, observation, samples);
        EXPECT_EQ(backBuffer.pixel(241, 328) == label, copied);
    }
}

// A replay step redraws only around the arrow and the clock; what it leaves must be exactly what
// drawing the whole compass again would show, as the arrow sweeps over the texts and the label,
// the clock ticks on and the texts change with each sample.
TEST_F(CompassReplayTest, EachReplayStepLeavesWhatTheWholeCompassWouldShow) {
    platform::MemoryCanvas scratch(940, 715);
    const drawing_test::ReplayCheck check = drawing_test::ReplayComparingEachStep(
        env, compass, backBuffer, background, scratch, [&] { return backBuffer.texts.size(); });
    EXPECT_GT(check.steps, 12);
    EXPECT_GT(check.lighterSteps, check.steps / 2)
        << "most steps leave the texts away from the arrow alone";
}

TEST_F(CompassReplayTest, SpeedWordsTakeTheSmallFontAndUnitsFollowTheSetting) {
    struct Case {
        const char* speed;
        int units;
        int speedPoints;
        const char* unitsText;
    };
    const Case cases[] = {
        {"12", 0, 22, "MPH"},
        {"Calm", 0, 10, "MPH"},
        {"N/A", 1, 10, "km/h"},
        {"7", 1, 22, "km/h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        compass.units = c.units;
        samples.count = 1;
        samples.sampleSpeeds[0] = c.speed;
        backBuffer.texts.clear();
        compass.SetData(backBuffer, observation, samples);
        ASSERT_FALSE(backBuffer.texts.empty());
        const auto& speed = backBuffer.texts.front();
        EXPECT_EQ(speed.text, c.speed);
        EXPECT_EQ(speed.at, (Point{285, 277}));
        EXPECT_EQ(speed.font.pixelSize, platform::FontSpec::pixelsFromPoints(c.speedPoints));
        bool unitsShown = false;
        for (const auto& t : backBuffer.texts)
            unitsShown |= t.text == c.unitsText && t.at == Point{285, 287};
        EXPECT_TRUE(unitsShown);
    }
}

// The clock over the compass keeps AM and PM in a user's locale that has none (de_DE).
TEST_F(CompassReplayTest, TheClockWritesAmAndPmInEveryLocale) {
    testing_support::CommaLocale german;
    if (!german.available())
        GTEST_SKIP() << testing_support::CommaLocale::kName << " is not available";
    const char* oldZone = std::getenv("TZ");
    const std::string savedZone = oldZone ? oldZone : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    const int64_t midnight = 1780272000; // 2026-06-01 00:00:00 UTC
    const std::pair<int64_t, const char*> cases[] = {
        {15 * 3600 + 27 * 60 + 43, "03:27:43 PM"},
        {5 * 60 + 9, "12:05:09 AM"},
        {12 * 3600, "12:00:00 PM"},
        {11 * 3600 + 59 * 60 + 59, "11:59:59 AM"},
    };
    const data::ScreenPositions places = data::FixedScreenPositions();
    for (const auto& [secondsOfDay, expected] : cases) {
        SCOPED_TRACE(expected);
        env.clock.setWallSeconds(midnight + secondsOfDay);
        samples.count = 1;
        backBuffer.texts.clear();
        compass.SetData(backBuffer, observation, samples, &places);
        EXPECT_FALSE(backBuffer.drawn(expected).empty());
    }
    if (oldZone)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
