// The tray icon itself: temperature and stock icons, tips, refresh, clicks, balloons.
#include "TrayFixture.h"

#include "ui/tray/TemperatureIcon.h"

namespace tray_test {
namespace {

using ui::tray::LayoutTemperature;

TEST(TemperatureLayoutTest, SpacingSignAndColourByTemperature) {
    struct Case {
        int t;
        bool large;
        const char* text;
        std::array<int, 3> advances;
        int size;
    };
    const Case cases[] = {
        {72, false, "72°", {12, 12, 6}, 32},  {-5, false, "-5°", {12, 12, 6}, 32},
        {-9, false, "-9°", {12, 12, 6}, 32},  {-10, false, "-10", {8, 12, 12}, 32},
        {-12, false, "-12", {8, 12, 12}, 32}, {99, false, "99°", {12, 12, 6}, 32},
        {100, false, "100", {8, 12, 12}, 32}, {5, false, "5°", {12, 12, 6}, 32},
        {72, true, "72°", {19, 18, 11}, 48},  {104, true, "104", {14, 18, 18}, 48},
        {0, true, "0°", {36, 12, 18}, 48},    {9, true, "9°", {36, 12, 18}, 48},
        {10, true, "10°", {19, 18, 11}, 48},  {-1, true, "-1°", {19, 18, 11}, 48}};
    for (const Case& c : cases) {
        const auto l = LayoutTemperature(c.t, 0xFFFFFF, c.large);
        EXPECT_EQ(l.text, c.text) << c.t;
        EXPECT_EQ(l.advances, c.advances) << c.t << (c.large ? " large" : "");
        EXPECT_EQ(l.size, c.size);
        EXPECT_EQ(l.top, c.large ? 2 : 0);
    }
    // Colours: 0 means near-black, 100 and above red, and a grey text gets another key.
    EXPECT_EQ(LayoutTemperature(72, 0, false).colour, 0x0A0A0Au);
    EXPECT_EQ(LayoutTemperature(99, 0xFF0000, false).colour, 0xFF0000u);
    EXPECT_EQ(LayoutTemperature(100, 0xFF0000, false).colour, 0x0000FFu);
    EXPECT_EQ(LayoutTemperature(72, 0xFFFFFF, false).key, 0x969696u);
    EXPECT_EQ(LayoutTemperature(72, 0x969696, false).key, 0x323232u);
}

TEST_F(TrayTest, UnknownTemperatureShowsTheProgramIcon) {
    notifier.UpdateTemperatureIcon(std::nullopt, "Live Nimbolt, Click for Details!");
    EXPECT_EQ(tray.iconColour, IconColour(128));
    EXPECT_EQ(owner.windowIconColour, IconColour(128));
    EXPECT_EQ(tray.tip, "Live Nimbolt, Click for Details!");
    EXPECT_EQ(notifier.shownTemperature(), std::nullopt);

    notifier.UpdateTemperatureIcon(67.5, "Live Nimbolt, Click for Details!");
    EXPECT_EQ(notifier.shownTemperature(), 68); // rounded half away from zero
    EXPECT_EQ(tray.iconColour, kTemperatureShown);
    EXPECT_EQ(owner.windowIconColour, kTemperatureShown);
    ASSERT_TRUE(notifier.currentIcon());
    EXPECT_EQ(notifier.currentIcon()->image->width(), 32);
}

TEST_F(TrayTest, LargeFontsMakeTheIconLarger) {
    notifier.SetLargeFonts(true);
    notifier.UpdateTemperatureIcon(68, "tip");
    ASSERT_TRUE(notifier.currentIcon());
    EXPECT_EQ(notifier.currentIcon()->image->width(), 48);
    EXPECT_EQ(notifier.currentIcon()->mask->height(), 48);
}

// A reading that keeps the shown whole degree keeps the icon drawn for it; another degree, text
// colour or font size draws it anew.
TEST_F(TrayTest, TheIconIsDrawnAgainOnlyWhenWhatItShowsChanged) {
    notifier.UpdateTemperatureIcon(67.6, "tip");
    const auto first = notifier.currentIcon();
    notifier.UpdateTemperatureIcon(68.4, "tip");
    EXPECT_EQ(notifier.currentIcon(), first);
    notifier.UpdateTemperatureIcon(68.5, "tip");
    EXPECT_NE(notifier.currentIcon(), first);
    EXPECT_EQ(notifier.shownTemperature(), 69);
    const auto warm = notifier.currentIcon();
    notifier.SetTrayColor(0x969696);
    notifier.UpdateTemperatureIcon(68.5, "tip");
    EXPECT_NE(notifier.currentIcon(), warm);
    const auto grey = notifier.currentIcon();
    notifier.SetLargeFonts(true);
    notifier.UpdateTemperatureIcon(68.5, "tip");
    EXPECT_EQ(notifier.currentIcon()->image->width(), 48);
    EXPECT_NE(notifier.currentIcon(), grey);
}

TEST_F(TrayTest, DisabledShowsIconStartUntilTheRefreshRestoresTheTemperature) {
    notifier.StartRefreshTimer();
    notifier.ShowDisabled(" Disabled: Click to Enable!");
    EXPECT_EQ(tray.iconColour, IconColour(297));
    EXPECT_EQ(tray.tip, "Live Nimbolt, Click for Details! Disabled: Click to Enable!");

    // Timer 217: after five minutes, then every hour, the icon is removed and added again.
    ASSERT_TRUE(env.fastForwardBy(299999));
    EXPECT_EQ(std::count_if(tray.events.begin(), tray.events.end(),
                            [](const auto& e) { return e.kind == "hide"; }),
              0);
    ASSERT_TRUE(env.fastForwardBy(1));
    EXPECT_TRUE(tray.shown);
    EXPECT_EQ(tray.iconColour, kTemperatureShown);
    EXPECT_EQ(tray.tip, "Live Nimbolt, Click for Details!");
    ASSERT_TRUE(env.fastForwardBy(3 * 3600000));
    EXPECT_EQ(std::count_if(tray.events.begin(), tray.events.end(),
                            [](const auto& e) { return e.kind == "hide"; }),
              4);
}

TEST_F(TrayTest, ClicksAskTheMainWindow) {
    struct Case {
        const char* name;
        std::function<void()> click;
        std::vector<std::string> calls;
        bool clearsBalloon;
    };
    const Case cases[] = {
        {"left",
         [&] { tray.listener->trayClicked(platform::TrayClick::Single); },
         {"show prompts", "end start", "user active"},
         true},
        {"double",
         [&] { tray.listener->trayClicked(platform::TrayClick::Double); },
         {"show prompts", "end start", "user active"},
         true},
        {"right",
         [&] { tray.listener->trayClicked(platform::TrayClick::Context); },
         {"menu", "user active"},
         false},
        {"posted 32869", [&] { notifier.OnTrayCallback(32869); }, {"menu"}, false},
        {"other mouse message", [&] { notifier.OnTrayCallback(512); }, {}, false}};
    ASSERT_NE(tray.listener, nullptr);
    for (const Case& c : cases) {
        owner.calls.clear();
        tray.events.clear();
        c.click();
        EXPECT_EQ(owner.calls, c.calls) << c.name;
        EXPECT_EQ(tray.balloons().size(), c.clearsBalloon ? 1u : 0u) << c.name;
    }
}

TEST_F(TrayTest, MinimiseTipAndLongTips) {
    notifier.ShowMinimiseTip();
    ASSERT_EQ(tray.balloons().size(), 1u);
    EXPECT_EQ(tray.balloons()[0].title, "Nimbolt Tip");
    EXPECT_EQ(tray.balloons()[0].text,
              "Nimbolt is now minimized.  To view your forecast, weather alerts and more, click "
              "the temperature icon below at any time.");
    EXPECT_EQ(tray.balloons()[0].timeoutMs, 10000);
    EXPECT_EQ(tray.tip, "Live Nimbolt: Click for details!");

    // A tip is cut at 127 characters, never inside a character.
    const std::string place = std::string(120, 'x') + "°°°°°°°°°°";
    notifier.UpdateTemperatureIcon(70, place);
    EXPECT_EQ(tray.tip, std::string(120, 'x') + "°°°°°°°");
}

TEST(ResourceIconLibraryTest, BlackIsSeeThroughAndMissingIconsAreLookedForAgain) {
    fakes::FakeImageDecoder decoder;
    ui::tray::ResourceIconLibrary library(decoder, "/opt/nimbolt/res");
    EXPECT_EQ(library.icon(297), nullptr);

    // An icon on a see-through background, which decoding turns black.
    platform::MemoryCanvas picture(32, 32, 0);
    picture.fillRect({8, 8, 24, 24}, platform::rgb(30, 90, 200));
    picture.setPixel(10, 10, platform::rgb(1, 0, 0)); // nearly black stays solid
    decoder.add("/opt/nimbolt/res/icon297.png", picture);
    const auto icon = library.icon(297);
    ASSERT_TRUE(icon);
    ASSERT_TRUE(icon->mask);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(icon->mask->pixel(x, y) != 0, picture.pixel(x, y) == 0) << x << "," << y;

    decoder.requests.clear();
    EXPECT_EQ(library.icon(297), icon); // decoded once
    EXPECT_TRUE(decoder.requests.empty());
}

} // namespace
} // namespace tray_test
