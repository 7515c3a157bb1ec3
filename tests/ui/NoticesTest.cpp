// What the forecast, the warnings and the custom alerts bring to the window and the tray, with
// the desktop faked and the data from a real service.
#include "data/DataFolder.h"
#include "platform/MemoryCanvas.h"
#include "settings/ProgramFolder.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/fakes/FakeBrowserPane.h"
#include "tests/support/fakes/FakeDesktop.h"
#include "ui/AltoviewDlg.h"
#include "ui/drawing/ForecastDay.h"
#include "ui/skin/SkinFiles.h"
#include "ui/tray/IconLibrary.h"

#include "tests/support/fakes/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

class NoticesTest : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    }
    // A start into the tray, as at logon with "2": the start phase ends at once.
    void startInTray() {
        startWindow(2, dialogs);
        ASSERT_TRUE(env.fastForwardBy(3000));
    }
    // What a flashing icon tells in its tip, by what it flashes for.
    static constexpr const char* kWarningFlash = "Alert: Click for details";
    static constexpr const char* kCustomAlertFlash = "Nimbolt MyAlerts, click here to view!";
    static constexpr const char* kForecastFlash =
        "Click the icon below to access the updated forecast for your area.";
    // Whether the tray icon flashes for this: it changes at each tick of the flash (every
    // 0.6 s, or each second for the forecast) with the flash's tip.
    bool trayFlashes(const char* tip) {
        const size_t before = desktop.tray().tips.size();
        EXPECT_TRUE(env.fastForwardBy(3000));
        const auto& tips = desktop.tray().tips;
        return std::count(tips.begin() + static_cast<std::ptrdiff_t>(before), tips.end(),
                          std::string(tip)) >= 2;
    }
    // The window shows itself, as a click on the tray icon does (it draws nothing while hidden).
    void showWindow() { window->handleMessage(ui::kMsgShowFullDisplay, 0, 0); }
    size_t balloons(const std::string& title) {
        size_t n = 0;
        for (const auto& b : desktop.tray().balloons)
            n += b.title == title;
        return n;
    }

    fakes::RecordingDialogs dialogs;
};

TEST_F(NoticesTest, TheTilesShowTheServicesForecast) {
    ASSERT_TRUE(server.control("/_control/forecast", "codes=158,2,37"));
    startInTray();
    showWindow();
    EXPECT_TRUE(desktop.drewText("Today (demo)"));
    EXPECT_EQ(server.requestsTo("/ForecastIsapi/ForecastIcons/Cond158.bmp"), 1u);
    // The third tile's picture is one of the program's own.
    const auto& pictures = desktop.imageDecoder.requests;
    EXPECT_NE(
        std::find(pictures.begin(), pictures.end(),
                  ui::skin::ResourceFile(ui::drawing::ForecastDayElement::kFirstIconResource + 37)),
        pictures.end());
    // The middle tile shows the second period's high, as the forecast kept it.
    const std::string high = profile.GetProfileString("Forecast", "Hi1");
    EXPECT_NE(high, "--");
    EXPECT_TRUE(desktop.drewText("High: " + high)) << high;
    // The next start shows the kept forecast before asking again.
    window.reset();
    server.stop();
    startWindow(2, dialogs);
    showWindow();
    EXPECT_TRUE(desktop.drewText("Today (demo)"));
}

TEST_F(NoticesTest, AWarningFlashesUntilTheUserLooksAndNotAgainForTheSameWarning) {
    ASSERT_TRUE(server.control("/_control/warnings", "list=77:181:3600"));
    startInTray();
    ASSERT_TRUE(trayFlashes(kWarningFlash));
    ASSERT_TRUE(env.fastForwardBy(700));
    EXPECT_EQ(balloons("Nimbolt Alert Message!"), 1u);

    desktop.tray().click();
    EXPECT_TRUE(desktop.surface().visible);
    EXPECT_EQ(window->activeTabName(), "_TAB_ALERT_");
    EXPECT_FALSE(trayFlashes(kWarningFlash));
    EXPECT_EQ(profile.GetProfileInt("Warning", "AlertID0", 0), 77);

    const size_t polls = server.requestsTo("/WxAlerttIsapi/");
    ASSERT_TRUE(env.fastForwardBy(61000));
    EXPECT_GT(server.requestsTo("/WxAlerttIsapi/"), polls);
    EXPECT_FALSE(trayFlashes(kWarningFlash));
    EXPECT_EQ(balloons("Nimbolt Alert Message!"), 1u);

    // A new warning flashes again.
    ASSERT_TRUE(server.control("/_control/warnings", "list=77:181:3600,78:2:3600"));
    ASSERT_TRUE(env.fastForwardBy(61000));
    EXPECT_TRUE(trayFlashes(kWarningFlash));
}

// A user start shows the window before the tray icon exists; warnings that arrive in between
// still flash now, not one warnings period later.
TEST_F(NoticesTest, AWarningThatArrivesBeforeTheTrayIconFlashesOnceTheIconIsThere) {
    ASSERT_TRUE(server.control("/_control/warnings", "list=77:181:3600"));
    startWindow(1, dialogs);
    ASSERT_TRUE(env.fastForwardBy(3000)); // far less than the warnings' 60-s period
    EXPECT_EQ(server.requestsTo("/WxAlerttIsapi/"), 1u);
    EXPECT_EQ(balloons("Nimbolt Alert Message!"), 1u);
}

// The design decides how a warning flashes: its warning display option picks one of the
// program's icons for levels 1..4 and, from 5 on, the picture the design had downloaded; a
// picture that does not load falls back to the program's warning icon 297.
TEST_F(NoticesTest, AWarningFlashesTheIconTheDesignChooses) {
    const std::string resources = settings::ProgramFolder() + "/res";
    const auto stock = [&](int id) {
        return ui::tray::ResourceIconLibrary::iconPath(resources, id);
    };
    const std::string picture = data::DataFolder() + "default_brand.png";
    desktop.imageDecoder.add(stock(180), platform::MemoryCanvas(32, 32, 0x00FF00));
    desktop.imageDecoder.add(stock(297), platform::MemoryCanvas(32, 32, 0x0000FF));
    desktop.imageDecoder.add(picture, platform::MemoryCanvas(32, 32, 0xFF00FF));
    struct Case {
        const char* design;
        platform::Color flashed;
    };
    const Case cases[] = {
        {"warning_level=2", 0x00FF00},
        {"warning_level=5&warning_icon=/Skins/default/default_brand.png", 0xFF00FF},
        {"warning_level=12&warning_icon=/Skins/default/none.png", 0x0000FF},
        {"warning_level=7&warning_icon=", 0x0000FF},
    };
    int id = 70;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design);
        window.reset();
        ASSERT_TRUE(server.control("/_control/design", c.design));
        ASSERT_TRUE(
            server.control("/_control/warnings", "list=" + std::to_string(++id) + ":181:3600"));
        startInTray();
        ASSERT_TRUE(env.fastForwardBy(61000)); // a warnings reply after the design's
        std::vector<platform::Color> shown;
        for (int tick = 0; tick < 6; ++tick) {
            ASSERT_TRUE(env.fastForwardBy(600));
            ASSERT_TRUE(desktop.tray().icon);
            shown.push_back(desktop.tray().icon->pixel(16, 16));
        }
        for (const platform::Color other : {0x00FF00u, 0xFF00FFu, 0x0000FFu}) {
            const bool seen = std::find(shown.begin(), shown.end(), other) != shown.end();
            EXPECT_EQ(seen, other == c.flashed) << other;
        }
    }
}

TEST_F(NoticesTest, ACrossedThresholdShowsWhatWasCrossedOnceAndItsPageOnAClick) {
    profile.WriteProfileInt("Local", "Mon2", 1);
    profile.WriteProfileString("Local", "Max2", "-100.000000"); // any temperature is above
    startInTray();
    ASSERT_TRUE(trayFlashes(kCustomAlertFlash));
    ASSERT_TRUE(env.fastForwardBy(700));
    ASSERT_EQ(balloons("Nimbolt MyAlerts Update"), 1u);
    EXPECT_EQ(desktop.tray().balloons.back().text, "Custom Alert: Temperature > -100°");

    ASSERT_TRUE(env.fastForwardBy(1200000)); // two more observations in the tray
    EXPECT_EQ(balloons("Nimbolt MyAlerts Update"), 1u);

    serveDesignWith({{kDesignMoreObs, server.baseUrl() + "/MyAlerts.asp?Zip=10001"}});
    desktop.tray().click();
    ASSERT_TRUE(env.fastForwardBy(100));
    EXPECT_FALSE(trayFlashes(kCustomAlertFlash));
    EXPECT_EQ(centrePane().location(), server.baseUrl() + "/MyAlerts.asp?Zip=10001&MyAlert=2");
    // Seen, the alert waits for its repeat time: the next observations bring no new flash.
    ASSERT_TRUE(env.fastForwardBy(1200000));
    EXPECT_FALSE(trayFlashes(kCustomAlertFlash));
    EXPECT_EQ(balloons("Nimbolt MyAlerts Update"), 1u);
}

TEST_F(NoticesTest, AChangedForecastIsAnnouncedAndAClickShowsTheForecastTab) {
    startInTray();
    ASSERT_TRUE(env.fastForwardBy(1801000)); // the start is old news now
    ASSERT_TRUE(server.control("/_control/forecast", "change=1"));
    ASSERT_TRUE(env.fastForwardBy(600000)); // the forecast's own period
    ASSERT_TRUE(trayFlashes(kForecastFlash));
    ASSERT_TRUE(env.fastForwardBy(1000));
    EXPECT_EQ(balloons("Nimbolt Forecast Update Message!"), 1u);
    desktop.tray().click();
    EXPECT_EQ(window->activeTabName(), "_TAB_FORECAST_");
    EXPECT_FALSE(trayFlashes(kForecastFlash));
}

// A click on a notice's balloon (or on the desktop notification that stands for it) answers
// the notice as a click on the icon does: the window shows what the notice was about and the
// balloon goes.
TEST_F(NoticesTest, AClickOnTheBalloonOpensWhatItTellsOf) {
    struct Case {
        const char* notice;
        const char* balloon;
        std::function<void()> raise;
        std::function<void()> beforeClick;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"warning", "Nimbolt Alert Message!",
         [&] { ASSERT_TRUE(server.control("/_control/warnings", "list=77:181:3600")); }, [] {},
         [&] {
             EXPECT_EQ(window->activeTabName(), "_TAB_ALERT_");
             EXPECT_EQ(profile.GetProfileInt("Warning", "AlertID0", 0), 77);
         }},
        {"custom alert", "Nimbolt MyAlerts Update",
         [&] {
             profile.WriteProfileInt("Local", "Mon2", 1);
             profile.WriteProfileString("Local", "Max2", "-100.000000");
         },
         [&] {
             serveDesignWith({{kDesignMoreObs, server.baseUrl() + "/MyAlerts.asp?Zip=10001"}});
         },
         [&] {
             ASSERT_TRUE(env.fastForwardBy(100));
             EXPECT_EQ(centrePane().location(),
                       server.baseUrl() + "/MyAlerts.asp?Zip=10001&MyAlert=2");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        window.reset();
        c.raise();
        startInTray();
        ASSERT_TRUE(env.fastForwardBy(1000));
        ASSERT_EQ(balloons(c.balloon), 1u);
        ASSERT_FALSE(desktop.surface().visible);
        c.beforeClick();

        desktop.tray().clickBalloon();
        EXPECT_TRUE(desktop.surface().visible);
        c.check();
        EXPECT_EQ(desktop.tray().balloons.back().text, ""); // the balloon went
    }
}

TEST_F(NoticesTest, TheFirstCloseEverShowsWhereTheProgramWent) {
    startWindow(1, dialogs);
    ASSERT_TRUE(env.fastForwardBy(1000));
    window->CloseToTray();
    window->ShowFullDisplay(true);
    window->CloseToTray();
    EXPECT_EQ(balloons("Nimbolt Tip"), 1u);
    EXPECT_EQ(profile.GetProfileInt("Options", "FirstMin", 1), 0);
}

} // namespace
