// What the forecast, the warnings and the custom alerts bring to the window and the tray, with
// the desktop faked and the data from a real service.
#include "settings/ProcessValues.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/fakes/FakeBrowserPane.h"
#include "tests/support/fakes/FakeDesktop.h"
#include "ui/AltoviewDlg.h"

#include "tests/support/fakes/RecordingDialogs.h"

#include <gtest/gtest.h>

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
    const auto& days = window->face->forecastDays;
    EXPECT_EQ(days[0].dayName, "Today (demo)");
    EXPECT_EQ(days[0].iconNumber, 158);
    EXPECT_EQ(days[2].iconNumber, 37);
    EXPECT_EQ(days[1].high, window->forecastData->period(1).high);
    EXPECT_NE(days[1].high, "--");
    EXPECT_EQ(server.requestsTo("/ForecastIsapi/ForecastIcons/Cond158.bmp"), 1u);
    // The next start shows the kept forecast before asking again.
    window.reset();
    server.stop();
    startWindow(2, dialogs);
    EXPECT_EQ(window->face->forecastDays[0].dayName, "Today (demo)");
}

TEST_F(NoticesTest, AWarningFlashesUntilTheUserLooksAndNotAgainForTheSameWarning) {
    ASSERT_TRUE(server.control("/_control/warnings", "list=77:181:3600"));
    startInTray();
    ASSERT_TRUE(window->trayNotifier->WarningFlashing());
    ASSERT_TRUE(env.fastForwardBy(700));
    EXPECT_EQ(balloons("Nimbolt Alert Message!"), 1u);

    desktop.tray().click();
    EXPECT_TRUE(desktop.surface().visible);
    EXPECT_EQ(window->activeTab, "_TAB_ALERT_");
    EXPECT_FALSE(window->trayNotifier->WarningFlashing());
    EXPECT_EQ(profile.GetProfileInt("Warning", "AlertID0", 0), 77);

    const size_t polls = server.requestsTo("/WxAlerttIsapi/");
    ASSERT_TRUE(env.fastForwardBy(61000));
    EXPECT_GT(server.requestsTo("/WxAlerttIsapi/"), polls);
    EXPECT_FALSE(window->trayNotifier->WarningFlashing());
    EXPECT_EQ(balloons("Nimbolt Alert Message!"), 1u);

    // A new warning flashes again.
    ASSERT_TRUE(server.control("/_control/warnings", "list=77:181:3600,78:2:3600"));
    ASSERT_TRUE(env.fastForwardBy(61000));
    EXPECT_TRUE(window->trayNotifier->WarningFlashing());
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

TEST_F(NoticesTest, ACrossedThresholdShowsWhatWasCrossedOnceAndItsPageOnAClick) {
    profile.WriteProfileInt("Local", "Mon2", 1);
    profile.WriteProfileString("Local", "Max2", "-100.000000"); // any temperature is above
    startInTray();
    ASSERT_TRUE(window->trayNotifier->CustomAlertFlashing());
    ASSERT_TRUE(env.fastForwardBy(700));
    ASSERT_EQ(balloons("Nimbolt MyAlerts Update"), 1u);
    EXPECT_EQ(desktop.tray().balloons.back().text, "Custom Alert: Temperature > -100°");

    ASSERT_TRUE(env.fastForwardBy(1200000)); // two more observations in the tray
    EXPECT_EQ(balloons("Nimbolt MyAlerts Update"), 1u);

    window->designData->moreObs = server.baseUrl() + "/MyAlerts.asp?Zip=10001";
    desktop.tray().click();
    ASSERT_TRUE(env.fastForwardBy(100));
    EXPECT_FALSE(window->trayNotifier->CustomAlertFlashing());
    EXPECT_EQ(window->centrePane->location(),
              server.baseUrl() + "/MyAlerts.asp?Zip=10001&MyAlert=2");
    EXPECT_EQ(window->weatherData->alerts.FirstDueAlert(), 0);
}

TEST_F(NoticesTest, AChangedForecastIsAnnouncedAndAClickShowsTheForecastTab) {
    startInTray();
    ASSERT_TRUE(env.fastForwardBy(1801000)); // the start is old news now
    ASSERT_TRUE(server.control("/_control/forecast", "change=1"));
    ASSERT_TRUE(env.fastForwardBy(600000)); // the forecast's own period
    ASSERT_TRUE(window->trayNotifier->ForecastNotificationPending());
    ASSERT_TRUE(env.fastForwardBy(1000));
    EXPECT_EQ(balloons("Nimbolt Forecast Update Message!"), 1u);
    desktop.tray().click();
    EXPECT_EQ(window->activeTab, "_TAB_FORECAST_");
    EXPECT_FALSE(window->trayNotifier->ForecastNotificationPending());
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
