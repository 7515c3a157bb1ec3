// The drawing elements on the memory canvas: shadows, where live values land, the thermometer,
// the forecast days.
#include "DrawingFixture.h"

#include <set>

#include "tests/support/fakes/FakeDesktop.h"
#include "ui/drawing/ForecastDay.h"
#include "ui/drawing/Thermometer.h"
#include "ui/drawing/TitleLine.h"
#include "ui/drawing/WeatherDataElement.h"
#include "ui/skin/SkinFiles.h"

namespace {

using drawing_test::InkBox;
using drawing_test::RecordingCanvas;
using platform::MemoryCanvas;
using platform::Point;
using platform::Rect;
using platform::rgb;
using platform::TextAnchor;

constexpr platform::Color kText = rgb(253, 253, 253);
constexpr platform::Color kShadow = rgb(200, 0, 0);

using ElementsTest = drawing_test::StoreFixture;

TEST_F(ElementsTest, TitleShadowUsesTheLowSixteenBitsOfTheDepthAsASignedOffset) {
    struct Case {
        int depth;
        std::optional<Point> shift; // of the shadow against the text; none: no shadow
    };
    const Case cases[] = {
        {0, std::nullopt}, {65536, std::nullopt}, {-2, Point{-2, -2}},
        {3, Point{3, 3}},  {65537, Point{1, 1}},  {0xFFFF, Point{-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        profile.WriteProfileInt("Design", "TitleShadowR", 200);
        profile.WriteProfileInt("Design", "TitleShadowDepth", c.depth);
        auto design = loadDesign();
        ui::drawing::CBoltDrawingTitle title;
        ASSERT_EQ(title.CreateFonts(), 1);
        ASSERT_EQ(title.ApplyDesign(design.get()), 1);
        title.text = "My Vederiv:  Paris, TX 75460";
        RecordingCanvas canvas;
        title.Draw(canvas);

        const auto text = InkBox(canvas, kText);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->left, 165); // left-aligned at (165, 117)
        EXPECT_EQ(text->bottom, 117);
        const auto shadow = InkBox(canvas, kShadow);
        if (!c.shift) {
            EXPECT_FALSE(shadow);
            EXPECT_EQ(canvas.texts.size(), 1u);
            continue;
        }
        ASSERT_TRUE(shadow);
        // The shadow shows beside the text on the side it was moved to.
        EXPECT_EQ(c.shift->x < 0 ? shadow->left : shadow->right,
                  (c.shift->x < 0 ? text->left : text->right) + c.shift->x);
        EXPECT_EQ(c.shift->y < 0 ? shadow->top : shadow->bottom,
                  (c.shift->y < 0 ? text->top : text->bottom) + c.shift->y);
    }
}

TEST_F(ElementsTest, TitleLineTextsAndPlaces) {
    profile.WriteProfileString("Design", "PartnerName", "");
    auto design = loadDesign();
    RecordingCanvas canvas;
    ui::drawing::CBoltDrawingPartnerName partner;
    ui::drawing::CBoltDrawingShareBolt share;
    partner.CreateFonts();
    share.CreateFonts();
    EXPECT_EQ(partner.ApplyDesign(nullptr), 0);
    partner.ApplyDesign(design.get());
    share.ApplyDesign(design.get());
    partner.Draw(canvas);
    share.Draw(canvas);
    EXPECT_EQ(ui::drawing::CBoltDrawingTitle::BuildText("New York, NY", "10001"),
              "My Vederiv:  New York, NY 10001");
    ASSERT_EQ(canvas.drawn("Nimbolt").size(), 1u);
    EXPECT_EQ(canvas.drawn("Nimbolt")[0].at, (Point{720, 50}));
    EXPECT_EQ(canvas.drawn("Nimbolt")[0].font, platform::FontSpec::fromPoints(9, 700));
    ASSERT_EQ(canvas.drawn("Share Nimbolt").size(), 1u);
    EXPECT_TRUE(canvas.drawn("Share Nimbolt")[0].font.underline);
    EXPECT_EQ(canvas.drawn("Share Nimbolt")[0].font.pixelSize, 9); // 7 pt at 96 dpi
    EXPECT_EQ(canvas.drawn("Share Nimbolt")[0].how, TextAnchor::RightBaseline);
}

TEST_F(ElementsTest, LiveValuesLandAtTheirPositionsUnlessACoordinateIsMinus99) {
    profile.WriteProfileInt("Design", "DataShadownDepth", -3);
    auto design = loadDesign();
    auto live = makeLive();
    for (int i = 0; i <= 32; ++i)
        live->observation.setTextAt(i, "v" + std::to_string(i));
    live->observation.stationName1 = "Central Park";
    live->observation.stationName2 = "";
    live->observation.cityState = "New York, NY";
    live->observation.gustText = "Gusts 12";
    live->screenPositions[7] = {-99, 405};  // humidity hidden by x
    live->screenPositions[10] = {300, -99}; // hidden by y
    live->screenPositions[20] = {400, 300}; // an item the reply placed
    live->screenPositions[4] = {100, 100};  // wind and pressure belong to other elements
    live->screenPositions[9] = {100, 120};

    ui::drawing::CBoltDrawingWeatherData element;
    ASSERT_EQ(element.CreateFonts(), 1);
    RecordingCanvas canvas;
    element.Draw(canvas, live->observation, live->screenPositions); // no design yet: nothing
    EXPECT_TRUE(canvas.texts.empty());
    ASSERT_EQ(element.ApplyDesign(design.get()), 1);
    element.Draw(canvas, live->observation, live->screenPositions);

    for (const char* hidden : {"v7", "v10", "v4", "v9", "v3"})
        EXPECT_TRUE(canvas.drawn(hidden).empty()) << hidden;
    struct Expect {
        std::string text;
        Point at;
        TextAnchor how;
        int pixelSize;
    };
    const Expect expected[] = {
        {"v11", {210, 405}, TextAnchor::LeftBaseline, 11},
        {"v20", {400, 300}, TextAnchor::LeftBaseline, 11},
        {"Gusts 12", {284, 419}, TextAnchor::LeftBaseline, 11},
        {"v0", {290, 205}, TextAnchor::CentreBaseline, 12},
        {"v1", {192, 205}, TextAnchor::CentreBaseline, 12},
        {"Central Park", {244, 158}, TextAnchor::CentreBaseline, 11},
        {"New York, NY", {244, 174}, TextAnchor::CentreBaseline, 11}, // no second name: 34 + 16
        {"v2°", {190, 350}, TextAnchor::CentreBaseline, 27},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.text);
        const auto drawn = canvas.drawn(e.text);
        ASSERT_EQ(drawn.size(), 2u); // shadow, then text
        EXPECT_EQ(drawn[0].at, (Point{e.at.x - 3, e.at.y + 3}));
        EXPECT_EQ(drawn[0].colour, 0u);
        EXPECT_EQ(drawn[1].at, e.at);
        EXPECT_EQ(drawn[1].colour, rgb(15, 33, 135));
        EXPECT_EQ(drawn[1].how, e.how);
        EXPECT_EQ(drawn[1].font.pixelSize, e.pixelSize);
    }

    // With a second station name the place moves to its own position.
    live->observation.stationName2 = "KNYC";
    canvas.texts.clear();
    element.Draw(canvas, live->observation, live->screenPositions);
    EXPECT_EQ(canvas.drawn("KNYC").back().at, (Point{244, 172}));
    EXPECT_EQ(canvas.drawn("New York, NY").back().at, (Point{244, 185}));
}

TEST_F(ElementsTest, DataShadowOfDepthZeroIsDrawnUnderTheText) {
    auto design = loadDesign();
    auto live = makeLive();
    live->observation.temperature = data::Reading("72");
    ui::drawing::CBoltDrawingWeatherData element;
    element.CreateFonts();
    element.ApplyDesign(design.get());
    RecordingCanvas canvas;
    element.Draw(canvas, live->observation, live->screenPositions);
    const auto drawn = canvas.drawn("72°");
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].at, drawn[1].at);
}

TEST_F(ElementsTest, TheLargeTemperatureIsItsTextWithADegreeSignOrNothing) {
    auto design = loadDesign();
    auto live = makeLive();
    ui::drawing::CBoltDrawingWeatherData element;
    element.CreateFonts();
    element.ApplyDesign(design.get());
    struct Case {
        const char* sent;
        const char* shown; // nullptr: nothing at the temperature's place
    };
    for (const Case& c :
         {Case{"72.5", "72.5°"}, Case{"--", "--°"}, Case{"-12", "-12°"}, Case{"", nullptr}}) {
        live->observation.temperature = data::Reading(c.sent);
        RecordingCanvas canvas;
        element.Draw(canvas, live->observation, live->screenPositions);
        std::set<std::string> withDegrees;
        for (const auto& text : canvas.texts)
            if (text.text.find("°") != std::string::npos)
                withDegrees.insert(text.text);
        EXPECT_EQ(withDegrees, c.shown ? std::set<std::string>{c.shown} : std::set<std::string>{})
            << "sent \"" << c.sent << '"';
    }
}

TEST_F(ElementsTest, ThermometerFillsFromTheBottomClampedToItsRange) {
    auto design = loadDesign();
    MemoryCanvas background(940, 715, rgb(90, 90, 90));
    ui::drawing::ThermometerBar bar;
    bar.background = &background;
    ASSERT_EQ(bar.ApplyDesign(design.get()), 1);
    struct Case {
        double temperature;
        int height;
    };
    const Case cases[] = {{50, 42}, {200, 75}, {110, 75}, {-40, 2}, {-25, 2}, {0, 14}};
    for (const Case& c : cases) {
        MemoryCanvas canvas(940, 715, rgb(1, 1, 1));
        bar.Draw(canvas, c.temperature);
        const auto fill = InkBox(canvas, rgb(250, 0, 0));
        ASSERT_TRUE(fill) << c.temperature;
        EXPECT_EQ(*fill, (Rect{193, 299 - c.height, 203, 299})) << c.temperature;
        EXPECT_EQ(canvas.pixel(198, 226), 299 - c.height <= 226 ? rgb(250, 0, 0) : rgb(90, 90, 90));
    }

    // A new filler colour is taken up; without a background nothing is drawn.
    design->fillerR = 0;
    design->fillerB = 250;
    bar.ApplyDesign(design.get());
    MemoryCanvas canvas(940, 715);
    bar.Draw(canvas, 50);
    EXPECT_TRUE(InkBox(canvas, rgb(0, 0, 250)));
    bar.background = nullptr;
    MemoryCanvas untouched(940, 715);
    bar.Draw(untouched, 50);
    EXPECT_FALSE(InkBox(untouched, rgb(0, 0, 250)));

    // No reading is not 0 degrees: the bar shows empty.
    bar.background = &background;
    MemoryCanvas noReading(940, 715, rgb(1, 1, 1));
    bar.Draw(noReading, std::nullopt);
    EXPECT_FALSE(InkBox(noReading, rgb(0, 0, 250)));
    EXPECT_EQ(noReading.pixel(198, 298), rgb(90, 90, 90));
}

class ForecastDayTest : public ElementsTest {
protected:
    ForecastDayTest() {
        EXPECT_EQ(day.Create({354, 275, 404, 317}), 1);
        desktop.imageDecoder.add(ui::skin::ResourceFile(5012), MemoryCanvas(50, 42, rgb(0, 0, 9)));
        desktop.imageDecoder.add(ui::skin::ResourceFile(5037), MemoryCanvas(50, 42, rgb(0, 0, 7)));
    }
    platform::Color iconColour() {
        MemoryCanvas canvas(940, 715);
        auto design = loadDesign();
        day.Draw(*design, canvas);
        return canvas.pixel(380, 290);
    }
    fakes::FakeDesktop desktop;
    ui::drawing::ForecastDayElement day{desktop.images()};
};

TEST_F(ForecastDayTest, ConditionTextsAreCutAndTheIconComesFromItsSource) {
    ui::drawing::ForecastDayData data;
    data.dayName = "Tuesday";
    data.high = "81";
    data.low = "64";
    data.icon = 12;
    data.condition1 = "Scattered thunderstorms in the evening";
    data.condition2 = "Breezy and humid in the afternoon";
    day.SetData(data);
    EXPECT_EQ(day.line1, "Scattered thunderstorms ");
    EXPECT_EQ(day.line2, "Breezy and humid i");
    EXPECT_EQ(iconColour(), rgb(0, 0, 9));

    data.icon = 200; // not built in and never downloaded
    day.SetData(data);
    EXPECT_EQ(iconColour(), rgb(0, 0, 7));
}

TEST_F(ForecastDayTest, ShadowsOnlyForANonZeroDepth) {
    profile.WriteProfileInt("Design", "DataShadownDepth", -2);
    auto design = loadDesign();
    RecordingCanvas canvas;
    day.Draw(*design, canvas);
    ASSERT_EQ(canvas.drawn("Third day").size(), 2u);
    EXPECT_EQ(canvas.drawn("Third day")[0].at, (Point{405, 265}));
    EXPECT_EQ(canvas.drawn("Third day")[1].at, (Point{407, 263}));
    EXPECT_EQ(canvas.drawn("High: --")[1].at, (Point{411, 291}));
    EXPECT_EQ(canvas.drawn("Low: --")[1].at, (Point{411, 305}));
    // The condition lines have their own depth, 0 here: no shadow.
    EXPECT_EQ(canvas.drawn("").size(), 2u);
    EXPECT_EQ(canvas.drawn("")[0].at, (Point{354, 329}));
    EXPECT_EQ(canvas.drawn("")[0].colour, rgb(15, 33, 135));
}

} // namespace
