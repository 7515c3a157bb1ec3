// A window in the tray keeps no pixels: its back buffer and skin background are made when it is
// shown, let go when it is hidden, and the face it shows again is whole and up to date.
#include "data/DesignData.h"
#include "platform/MemoryCanvas.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/fakes/RecordingDialogs.h"
#include "ui/MainWindowTips.h"
#include "ui/drawing/ScreenRegions.h"
#include "ui/skin/SkinFiles.h"

#include <algorithm>

namespace {

using platform::Color;

constexpr Color kSkin = platform::rgb(30, 90, 200);
constexpr platform::Point kPlainSkin{600, 30}; // no element draws here

class HiddenWindowTest : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        background = ui::skin::ProgramFile(data::kLocalBackgroundFile);
        desktop.imageDecoder.add(background, platform::MemoryCanvas(940, 715, kSkin));
        desktop.imageDecoder.add(ui::skin::ProgramFile(data::kLocalLeftNavbarFile),
                                 platform::MemoryCanvas(472, 230, platform::rgb(0, 150, 0)));
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
        profile.WriteProfileInt("Options", "TaskbarOption", 2); // closing hides the window
        // The stored design stays, so the face is drawn over the local background.
        ASSERT_TRUE(server.override({{"kind", "design"}, {"body", "-"}}));
    }
    void start(int mode) { startWindow(mode, dialogs); }
    fakes::FakeSurface& surface() const { return desktop.surface(); }
    // Whether the window's back buffer (a canvas of the window's size) holds its pixels.
    bool holdsPixels() const { return desktop.holdsPixels(surface().size()); }
    // Whether the window holds the left bar's picture (the looks of its tabs).
    bool holdsBarPicture() const {
        return desktop.imageDecoder.held(ui::skin::ProgramFile(data::kLocalLeftNavbarFile)) > 0;
    }
    long backgroundDecodes() const {
        const auto& asked = desktop.imageDecoder.requests;
        return std::count(asked.begin(), asked.end(), background);
    }
    // What the user sees: the skin where nothing is drawn, and readings over it in the data area.
    void expectWholeFace() {
        EXPECT_EQ(surface().screen.pixel(kPlainSkin.x, kPlainSkin.y), kSkin);
        const platform::Rect data = ui::drawing::kScreenRegions[ui::drawing::kRegionWeatherData];
        bool drawn = false;
        for (int y = data.top; y < data.bottom && !drawn; ++y)
            for (int x = data.left; x < data.right && !drawn; ++x)
                drawn = surface().screen.pixel(x, y) != kSkin;
        EXPECT_TRUE(drawn) << "no reading drawn over the skin";
    }

    std::string background; // in the program folder the fixture sets
    fakes::RecordingDialogs dialogs;
};

TEST_F(HiddenWindowTest, ATrayStartDrawsNothingUntilTheWindowIsShown) {
    start(2);
    ASSERT_TRUE(env.fastForwardBy(5000));
    ASSERT_TRUE(liveDataShown()); // live data came, and the tray shows it
    EXPECT_FALSE(holdsPixels());
    EXPECT_EQ(backgroundDecodes(), 0);
    EXPECT_FALSE(holdsBarPicture()); // the bars have their tabs, not their looks
    EXPECT_GT(surface().tooltips.size(), ui::MainWindowTooltips().size()); // tabs' tips too
    EXPECT_TRUE(surface().presented.empty());
    // The window's title follows the place all the same.
    EXPECT_FALSE(surface().title.empty());
    EXPECT_EQ(surface().title, window->shownObservation().zipCityState);

    window->handleMessage(ui::kMsgShowFullDisplay, 0, 0);
    EXPECT_TRUE(surface().visible);
    EXPECT_EQ(backgroundDecodes(), 1);
    EXPECT_TRUE(holdsBarPicture());
    expectWholeFace();
}

// A user's start shows the window at the first tick of the start-up timer: the background and
// the mask are decoded ahead, and the face is composed while that tick is awaited, so that the
// tick only shows it. A tray start asks for neither.
TEST_F(HiddenWindowTest, AUserStartComposesItsFaceBeforeTheFirstTickShowsIt) {
    const std::string mask = ui::skin::ProgramFile(data::kLocalMaskFile);
    start(1);
    EXPECT_EQ(desktop.imageDecoder.aheadRequests, (std::vector<std::string>{background, mask}));
    EXPECT_FALSE(surface().visible);
    EXPECT_TRUE(holdsPixels());
    EXPECT_EQ(backgroundDecodes(), 1);
    EXPECT_TRUE(holdsBarPicture());

    ASSERT_TRUE(env.fastForwardBy(10));
    EXPECT_TRUE(surface().visible);
    EXPECT_EQ(backgroundDecodes(), 1); // not decoded again for the show
    expectWholeFace();
}

TEST_F(HiddenWindowTest, ATrayStartDecodesNothingAhead) {
    start(2);
    ASSERT_TRUE(env.fastForwardBy(10));
    EXPECT_TRUE(desktop.imageDecoder.aheadRequests.empty());
    EXPECT_FALSE(holdsPixels());
}

TEST_F(HiddenWindowTest, ClosingToTheTrayLetsThePixelsGoAndShowingAgainDrawsAnew) {
    start(1);
    ASSERT_TRUE(env.fastForwardBy(2000));
    ASSERT_TRUE(surface().visible);
    ASSERT_TRUE(holdsPixels());
    expectWholeFace();

    surface().requestClose();
    ASSERT_FALSE(surface().visible);
    EXPECT_FALSE(holdsPixels());
    // Polls go on in the tray; what they bring is drawn only when the window shows again.
    const size_t presented = surface().presented.size();
    ASSERT_TRUE(env.fastForwardBy(15 * 60 * 1000));
    EXPECT_FALSE(holdsPixels());
    EXPECT_EQ(surface().presented.size(), presented);

    surface().screen.fillRect(surface().screen.bounds(), platform::rgb(0, 0, 0));
    window->handleMessage(ui::kMsgShowFullDisplay, 0, 0);
    EXPECT_EQ(backgroundDecodes(), 2);
    expectWholeFace();
}

} // namespace
