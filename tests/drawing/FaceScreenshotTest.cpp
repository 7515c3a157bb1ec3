// The composed face with real fonts and the generated skin on the desktop's canvas, checked at a
// few places and kept as a picture under the build folder for people to look at.
#include "CompassSteps.h"
#include "DrawingFixture.h"

#include "platform/qt/QtDesktop.h"
#include "tests/support/RecordingTarget.h"
#include "ui/drawing/WindowFace.h"
#include "ui/skin/RegionFromMask.h"
#include "ui/skin/SkinFiles.h"

#include <QImage>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using platform::rgb;

constexpr platform::Color kData = rgb(15, 33, 135);
constexpr platform::Color kTitle = rgb(253, 253, 253);
constexpr platform::Color kFiller = rgb(250, 0, 0);

// Pixels within `tolerance` of `colour` per channel, inside `box`.
int CountNear(const platform::Canvas& c, const platform::Rect& box, platform::Color colour,
              int tolerance = 8) {
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const platform::Color p = c.pixel(x, y);
            if (std::abs(platform::redOf(p) - platform::redOf(colour)) <= tolerance &&
                std::abs(platform::greenOf(p) - platform::greenOf(colour)) <= tolerance &&
                std::abs(platform::blueOf(p) - platform::blueOf(colour)) <= tolerance)
                ++n;
        }
    return n;
}

class FaceScreenshotTest : public drawing_test::StoreFixture {
protected:
    FaceScreenshotTest() {
        static int argc = 0;
        desktop = platform::qt::createQtDesktop(argc, nullptr, env.loop);
        // The program folder with the generated skin and pictures.
        settings::SetProgramFolder(NIMBOLT_PROGRAM_DIR);
    }
    ~FaceScreenshotTest() override { desktop.reset(); }

    std::unique_ptr<platform::Desktop> desktop;
};

TEST_F(FaceScreenshotTest, ComposedFaceShowsTheLiveReadingsWithRealText) {
    auto design = loadDesign();
    design->startCount = 120000;
    design->endCount = 160000;
    auto live = makeLive();
    for (const auto& [i, text] : {std::pair{0, "12:00:00 PM"},
                                  {1, "06/01/26"},
                                  {2, "72"},
                                  {7, "0.00 in"},
                                  {10, "64%"},
                                  {11, "78°"},
                                  {12, "61°"},
                                  {13, "59°"}})
        live->observation.setTextAt(i, text);
    live->observation.gustText = "14 mph";
    live->observation.stationName1 = "Central Park";
    live->observation.stationName2 = "KNYC";
    live->observation.cityState = "New York, NY";
    live->observation.zipCityState = "New York, NY";
    live->observation.liveFlag = 1;
    data::RequestContext request;
    request.zipCode = "10001";
    request.fullDisplayActive = true;
    data::PublishConnectionStatus(0);

    ui::skin::CSkinPicture background(desktop->images());
    ASSERT_EQ(background.LoadFromFile("Local/background60.jpg"), 1);
    background.rect = {0, 0, 940, 715};
    auto backBuffer = desktop->createCanvas({940, 715});
    testing_support::RecordingTarget owner(env.loop);
    ui::drawing::CWindowFace face(env.loop, owner.id, desktop->images());
    ASSERT_EQ(face.Create(), 1);
    face.backBuffer = backBuffer.get();
    face.SetBackground(&background);
    live->showOn(face);
    face.design = design.get();
    face.SetRequestContext(request);
    const char* days[3] = {"Today", "Tuesday", "Wednesday"};
    for (int i = 0; i < 3; ++i) {
        ui::drawing::ForecastDayData day;
        day.dayName = days[i];
        day.high = std::to_string(80 + i);
        day.low = std::to_string(62 + i);
        day.icon = 30 + i;
        day.condition1 = "Partly cloudy";
        day.condition2 = "Light wind";
        face.forecastDays[i].SetData(day);
    }
    face.FullRepaint();

    const std::string artifacts = NIMBOLT_ARTIFACT_DIR;
    std::filesystem::create_directories(artifacts);
    QImage shot(940, 715, QImage::Format_RGB32);
    for (int y = 0; y < 715; ++y)
        std::memcpy(shot.scanLine(y), backBuffer->row(y), 940 * 4);
    EXPECT_TRUE(shot.save(QString::fromStdString(artifacts + "/drawing-face.png")));

    // Thermometer at 72: trunc(97 × 0.561) = 54 pixels up from 299.
    EXPECT_EQ(backBuffer->pixel(198, 298), kFiller);
    EXPECT_EQ(backBuffer->pixel(198, 245), kFiller);
    EXPECT_NE(backBuffer->pixel(198, 244), kFiller);
    // The large temperature, centred on (190, 350), in the Data colour.
    EXPECT_GT(CountNear(*backBuffer, {150, 325, 230, 352}, kData), 60);
    EXPECT_EQ(CountNear(*backBuffer, {150, 352, 230, 360}, kData), 0);
    // Title from (165, 117) and partner name ending at 720, in the Title colour.
    EXPECT_GT(CountNear(*backBuffer, {165, 104, 400, 118}, kTitle), 40);
    EXPECT_EQ(CountNear(*backBuffer, {150, 104, 164, 118}, kTitle), 0);
    EXPECT_GT(CountNear(*backBuffer, {640, 38, 721, 51}, kTitle), 20);
    EXPECT_EQ(CountNear(*backBuffer, {722, 38, 728, 51}, kTitle), 0);
    // Real text is no row of boxes: the station name has gaps inside its cell.
    const int ink = CountNear(*backBuffer, {200, 148, 290, 159}, kData, 40);
    EXPECT_GT(ink, 30);
    EXPECT_LT(ink, 90 * 11 / 2);
    // Each day's condition picture covers its place.
    for (int i = 0; i < 3; ++i) {
        const int top = ui::drawing::ForecastDayElement::kTops[i];
        int changed = 0;
        for (int y = top; y < top + 42; ++y)
            for (int x = 354; x < 404; ++x)
                changed += backBuffer->pixel(x, y) != background.picture()->pixel(x, y);
        EXPECT_GT(changed, 50 * 42 / 4) << "day " << i;
    }
}

// With real, antialiased glyphs a text drawn twice over itself darkens its edges, and the
// clock's new second changes its ink: a replay step must still leave exactly the pixels of the
// whole compass drawn again.
TEST_F(FaceScreenshotTest, CompassStepsLeaveWhatTheWholeCompassWouldShowWithRealText) {
    data::PublishConnectionStatus(0);
    testing_support::RecordingTarget owner(env.loop);
    ui::drawing::CBoltDrawingWindArrow compass(env.loop, owner.id);
    ASSERT_EQ(compass.CreateFonts(), 1);
    auto backBuffer = desktop->createCanvas({940, 715});
    auto background = desktop->createCanvas({940, 715});
    auto scratch = desktop->createCanvas({940, 715});
    const drawing_test::ReplayCheck check = drawing_test::ReplayComparingEachStep(
        env, compass, *backBuffer, *background, *scratch, [] { return size_t(0); });
    EXPECT_GT(check.steps, 12);
}

TEST_F(FaceScreenshotTest, GeneratedMasksCutTheWindowWithTheFaceInside) {
    for (const std::string& file : {ui::skin::ProgramFile("Local/skinmask60.bmp"),
                                    ui::skin::ResourceFile(ui::skin::kBuiltInMaskResource)}) {
        SCOPED_TRACE(file);
        auto mask = desktop->images().decodeFile(file);
        ASSERT_TRUE(mask);
        const platform::Region region = ui::skin::RegionFromMask(*mask);
        auto inside = [&](int x, int y) {
            for (const platform::Rect& r : region)
                if (r.contains({x, y}))
                    return true;
            return false;
        };
        EXPECT_FALSE(inside(0, 0));
        EXPECT_FALSE(inside(939, 714));
        EXPECT_TRUE(inside(400, 300));   // the centre pane
        EXPECT_TRUE(inside(190, 340));   // the temperature
        EXPECT_LT(region.size(), 2000u); // rows of equal runs merge
    }
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
