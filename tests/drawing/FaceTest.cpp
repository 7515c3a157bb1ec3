// Composing the back buffer: what each routine draws, in which order, and what reaches the
// window.
#include "DrawingFixture.h"

#include "tests/support/RecordingTarget.h"
#include "tests/support/fakes/FakeDesktop.h"
#include "ui/drawing/ScreenRegions.h"
#include "ui/drawing/WindowFace.h"
#include "ui/skin/SkinFiles.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

using drawing_test::InkBox;
using drawing_test::RecordingCanvas;
using platform::MemoryCanvas;
using platform::Rect;
using platform::rgb;
using ui::drawing::kScreenRegions;

constexpr platform::Color kSkin = rgb(50, 60, 70);
constexpr platform::Color kLocationLink = rgb(1, 2, 3);
constexpr platform::Color kLiveMark = rgb(4, 5, 6);

class FaceTest : public drawing_test::StoreFixture {
protected:
    FaceTest() {
        MemoryCanvas skin(940, 715, kSkin);
        skin.fillRect(Rect::fromSize(332, 474, 89, 13), kLocationLink);
        skin.fillRect(Rect::fromSize(152, 474, 160, 16), kLiveMark);
        desktop.imageDecoder.add(ui::skin::ProgramFile("Local/background60.jpg"), skin);
        background.LoadFromFile("Local/background60.jpg");
        background.rect = {0, 0, 940, 715};

        EXPECT_EQ(face.Create(), 1);
        face.backBuffer = &backBuffer;
        face.surface = surface.get();
        face.SetBackground(&background);
        live->showOn(face);
        face.design = design.get();
        request.zipCode = "10001";
        face.SetRequestContext(request);
    }
    // The window is shown and the servers are reachable: the download counter counts.
    void showConnected() {
        request.fullDisplayActive = true;
        face.SetRequestContext(request);
        data::PublishConnectionStatus(0);
    }
    std::vector<Rect>& presented() { return desktop.surface().presented; }

    fakes::FakeDesktop desktop;
    std::unique_ptr<platform::Surface> surface = desktop.createSurface({940, 715});
    ui::skin::CSkinPicture background{desktop.images()};
    std::unique_ptr<data::DesignRecord> design = loadDesign();
    std::unique_ptr<drawing_test::LiveRecord> live = makeLive();
    RecordingCanvas backBuffer;
    testing_support::RecordingTarget owner{env.loop};
    ui::drawing::CWindowFace face{env.loop, owner.id, desktop.images()};
    data::RequestContext request; // as the main window hands it
};

TEST_F(FaceTest, BackgroundBringsTheLocationLinkAndTheLiveMarkOnlyWhileLive) {
    face.DrawBackground();
    EXPECT_EQ(backBuffer.pixel(10, 10), kSkin);
    EXPECT_EQ(backBuffer.pixel(448, 106), kLocationLink);
    EXPECT_EQ(backBuffer.pixel(536, 118), kLocationLink);
    EXPECT_EQ(backBuffer.pixel(537, 118), kSkin);
    EXPECT_EQ(backBuffer.pixel(448, 119), kSkin);
    EXPECT_EQ(backBuffer.pixel(170, 132), kSkin);

    live->observation.liveFlag = 1;
    face.DrawBackground();
    EXPECT_EQ(backBuffer.pixel(170, 132), kLiveMark);
}

TEST_F(FaceTest, DataRepaintNeedsTheShownBackgroundAndCopiesItsTwoRegions) {
    live->observation.zipCityState = "New York, NY";
    live->observation.setTextAt(2, "72");
    background.shown = false;
    face.RepaintData(true);
    EXPECT_EQ(face.placeText, "New York, NY");
    EXPECT_TRUE(backBuffer.texts.empty());
    EXPECT_TRUE(presented().empty());

    background.shown = true;
    live->observation.zipCityState = ""; // the last place is kept
    face.RepaintData(true);
    EXPECT_EQ(face.placeText, "New York, NY");
    EXPECT_EQ(backBuffer.drawn("72°").size(), 2u);
    EXPECT_EQ(backBuffer.drawn("Third day").size(), 3u); // one per day
    EXPECT_TRUE(InkBox(backBuffer, rgb(250, 0, 0)));     // the thermometer
    EXPECT_EQ(presented(), (std::vector<Rect>{kScreenRegions[3], kScreenRegions[5]}));

    // A station that sent no temperature leaves the thermometer empty, not at 0 degrees.
    live->observation.setTextAt(2, "");
    face.RepaintData(true);
    EXPECT_FALSE(InkBox(backBuffer, rgb(250, 0, 0)));
}

// A repaint draws over its own piece of the background and leaves the rest of the composed back
// buffer alone: new live values touch the data area only, the forecast strip and the title line
// their own regions.
TEST_F(FaceTest, RepaintsRestoreOnlyTheAreasTheyDrawAgain) {
    constexpr platform::Color kMark = rgb(200, 100, 0);
    const struct {
        const char* name;
        std::function<void()> repaint;
        std::vector<int> regions; // restored, drawn and presented
    } cases[] = {
        {"live values", [&] { face.RepaintLiveValues(true); }, {3}},
        {"data", [&] { face.RepaintData(true); }, {3, 5}},
        {"text line", [&] { face.RepaintTextLine(true); }, {6, 7}},
    };
    // A point inside each region that no element draws on, and one outside every region.
    const std::map<int, platform::Point> inside{
        {3, {152, 440}}, {5, {466, 446}}, {6, {152, 122}}, {7, {530, 36}}};
    live->observation.setTextAt(2, "64");
    for (const auto& c : cases) {
        face.FullRepaint();
        for (const auto& [region, at] : inside)
            backBuffer.setPixel(at.x, at.y, kMark);
        backBuffer.setPixel(10, 10, kMark); // a logo or the bars, say
        backBuffer.texts.clear();
        presented().clear();
        c.repaint();
        for (const auto& [region, at] : inside) {
            const bool again = std::count(c.regions.begin(), c.regions.end(), region) != 0;
            EXPECT_EQ(backBuffer.pixel(at.x, at.y), again ? kSkin : kMark)
                << c.name << ", region " << region;
        }
        EXPECT_EQ(backBuffer.pixel(10, 10), kMark) << c.name;
        std::vector<Rect> regions;
        for (int r : c.regions)
            regions.push_back(kScreenRegions[r]);
        EXPECT_EQ(presented(), regions) << c.name;
        const auto has = [&](int r) { return std::count(c.regions.begin(), c.regions.end(), r); };
        const bool data = has(3), forecast = has(5);
        EXPECT_EQ(backBuffer.drawn("64°").size(), data ? 2u : 0u) << c.name;
        EXPECT_EQ(backBuffer.drawn("Third day").size(), forecast ? 3u : 0u) << c.name;
    }
}

TEST_F(FaceTest, TextLineDrawsItsFourElementsInOrderAndNamesTheWindow) {
    drawing_test::ZoneSetter zone{"UTC0"};
    face.placeText = "Boulder, CO";
    design->startCount = 1000;
    design->endCount = 2000;
    showConnected();
    face.RepaintTextLine(true);
    std::vector<std::string> order;
    for (const auto& t : backBuffer.texts)
        order.push_back(t.text.substr(0, 5));
    EXPECT_EQ(order, (std::vector<std::string>{"My Ve", "Share", "1,500", "Nimbo"}));
    EXPECT_EQ(backBuffer.texts[0].text, "My Vederiv:  Boulder, CO 10001");
    EXPECT_EQ(desktop.surface().title, "Boulder, CO");
    EXPECT_EQ(presented(), (std::vector<Rect>{kScreenRegions[6], kScreenRegions[7]}));
}

TEST_F(FaceTest, FullRepaintDrawsEverythingOnceAndEndsWithTheBarsAndClearedHighlights) {
    live->observation.setTextAt(2, "64");
    face.hotAreas[5].highlighted = true;
    size_t textsBeforeBars = 0;
    face.FullRepaint([&](platform::Canvas& canvas) {
        EXPECT_EQ(&canvas, &backBuffer);
        textsBeforeBars = backBuffer.texts.size();
    });
    EXPECT_EQ(textsBeforeBars, backBuffer.texts.size());
    EXPECT_EQ(backBuffer.drawn("64°").size(), 2u);
    EXPECT_EQ(backBuffer.drawn("Third day").size(), 3u); // one per day
    EXPECT_EQ(backBuffer.drawn("Nimbolt").size(), 1u);
    EXPECT_FALSE(face.hotAreas[5].highlighted);
    EXPECT_TRUE(presented().empty()); // the caller presents region 0
}

TEST_F(FaceTest, ACounterRunningThroughABackgroundReloadErasesFromTheNewPicture) {
    design->startCount = 1000;
    design->endCount = 2000;
    showConnected();
    face.RepaintTextLine(false);
    ASSERT_TRUE(face.downloadCounter.timerRunning());

    desktop.imageDecoder.add("/data/autumn.jpg", MemoryCanvas(940, 715, rgb(90, 40, 10)));
    design->backgroundImageFile = "/data/autumn.jpg";
    ASSERT_TRUE(face.ReloadBackground());
    ASSERT_TRUE(env.fastForwardBy(5000));
    EXPECT_EQ(backBuffer.pixel(541, 103), rgb(90, 40, 10));
    EXPECT_EQ(owner.count(ui::drawing::kMsgRepaintRegion, 10), 2u);
}

TEST_F(FaceTest, RegionCopiesStopAtTen) {
    ui::drawing::CopyScreenRegion(*surface, backBuffer, 10);
    ui::drawing::CopyScreenRegion(*surface, backBuffer, 11);
    EXPECT_EQ(presented(), (std::vector<Rect>{{540, 102, 672, 121}}));
}

} // namespace
