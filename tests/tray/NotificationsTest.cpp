// The custom-alert flash and the forecast notification on virtual time.
#include "TrayFixture.h"

namespace tray_test {
namespace {

const std::string kMyAlertsText = "Nimbolt MyAlerts, click here to view!";
const std::string kForecastText =
    "Click the icon below to access the updated forecast for your area.";

TEST_F(TrayTest, CustomAlertWhileAWarningFlashesNeitherFlashesNorSounds) {
    setOption("Options", "Beep", 0); // the warning itself stays quiet
    startWarning();
    alerts.raise(2);
    notifier.CustomAlertCheck();
    EXPECT_FALSE(notifier.CustomAlertFlashing());
    ASSERT_TRUE(env.fastForwardBy(30000));
    EXPECT_TRUE(sound.played.empty());
    for (Color shown : tray.icons())
        EXPECT_NE(shown, IconColour(303));
    for (const auto& b : tray.balloons())
        EXPECT_NE(b.title, "Nimbolt MyAlerts Update");
}

TEST_F(TrayTest, CustomAlertFlashesWithOneBalloonAndOnePlayPerTenMinutes) {
    alerts.raise(2);
    notifier.CustomAlertCheck();
    ASSERT_TRUE(notifier.CustomAlertFlashing());
    ASSERT_TRUE(env.fastForwardBy(2400));
    EXPECT_EQ(tray.icons(), (std::vector<Color>{kTemperatureShown, IconColour(303),
                                                kTemperatureShown, IconColour(303)}));
    ASSERT_EQ(tray.balloons().size(), 1u);
    EXPECT_EQ(tray.balloons()[0].title, "Nimbolt MyAlerts Update");
    EXPECT_EQ(tray.balloons()[0].text, kMyAlertsText);
    EXPECT_EQ(tray.balloons()[0].timeoutMs, 15000);
    EXPECT_EQ(tray.tip, kMyAlertsText);

    ASSERT_TRUE(env.fastForwardBy(11 * 60 * 1000 - 2400));
    EXPECT_EQ(bursts("wave 1417"), (std::vector<int64_t>{600, 601200}));
    EXPECT_EQ(sound.played.size(), 2u);
}

TEST_F(TrayTest, CustomAlertSettingsSilenceOrReplaceItsSoundAndBalloon) {
    setOption("Local", "BalloonToolTip", 0);
    setOption("Local", "DefaultSound", 0);
    profile.WriteProfileStringEncoded("Local", "SoundName", "/home/u/bell.wav");
    alerts.raise(9);
    notifier.CustomAlertCheck();
    ASSERT_TRUE(env.fastForwardBy(3000));
    EXPECT_TRUE(tray.balloons().empty());
    EXPECT_EQ(tray.tip, kMyAlertsText);
    EXPECT_EQ(sound.count("file /home/u/bell.wav"), 1u);

    setOption("Local", "Sound", 0);
    notifier.RestartSoundAccounting(); // the preferences closed
    ASSERT_TRUE(env.fastForwardBy(60000));
    EXPECT_EQ(sound.played.size(), 1u);
}

TEST_F(TrayTest, CustomAlertFlashStopsOnceNothingIsDue) {
    alerts.raise(2);
    notifier.CustomAlertCheck();
    ASSERT_TRUE(env.fastForwardBy(1200));
    alerts.firstDue = 0; // shown meanwhile
    const size_t events = tray.events.size();
    ASSERT_TRUE(env.fastForwardBy(1200));
    EXPECT_EQ(tray.events.size(), events); // ticks do nothing while nothing is due
    notifier.CustomAlertCheck();           // the next observation
    EXPECT_FALSE(notifier.CustomAlertFlashing());

    // An alert that is still due keeps flashing across observations that raise nothing new.
    alerts.raise(6);
    notifier.CustomAlertCheck();
    notifier.CustomAlertCheck();
    EXPECT_TRUE(notifier.CustomAlertFlashing());
}

TEST_F(TrayTest, ForecastNotificationEndsByItselfAfterSixteenSeconds) {
    forecast.isNew = true;
    notifier.ForecastChanged();
    ASSERT_TRUE(notifier.ForecastNotificationPending());
    EXPECT_EQ(sound.count("wave 1018"), 1u);

    ASSERT_TRUE(env.fastForwardBy(15999));
    EXPECT_TRUE(notifier.ForecastNotificationPending());
    ASSERT_EQ(tray.balloons().size(), 1u); // at the first tick only
    EXPECT_EQ(tray.balloons()[0].title, "Nimbolt Forecast Update Message!");
    EXPECT_EQ(tray.balloons()[0].text, kForecastText);
    EXPECT_EQ(tray.balloons()[0].timeoutMs, 10000); // the desktop's shortest
    EXPECT_EQ(tray.tip, kForecastText);
    const auto icons = tray.icons();
    ASSERT_GE(icons.size(), 2u);
    EXPECT_EQ(icons[0], IconColour(300));
    EXPECT_EQ(icons[1], kTemperatureShown);
    EXPECT_EQ(forecast.cleared, 0);

    ASSERT_TRUE(env.fastForwardBy(1));
    EXPECT_FALSE(notifier.ForecastNotificationPending());
    EXPECT_EQ(forecast.cleared, 1);
    EXPECT_FALSE(forecast.isNew);
    EXPECT_EQ(tray.balloons().back().text, "");
    EXPECT_EQ(tray.iconColour, kTemperatureShown);
    EXPECT_EQ(tray.tip, "Live Nimbolt: Click for details!");
    EXPECT_EQ(sound.played.size(), 1u);
}

TEST_F(TrayTest, ForecastNotificationFollowsItsOptions) {
    forecast.soundAllowed = false; // within the quiet time
    setOption("Options", "FcstToolTip", 0);
    forecast.isNew = true;
    notifier.ForecastChanged();
    ASSERT_TRUE(env.fastForwardBy(1000));
    EXPECT_TRUE(sound.played.empty());
    ASSERT_EQ(tray.balloons().size(), 1u);
    EXPECT_EQ(tray.balloons()[0].text, "");
    EXPECT_EQ(tray.tip, "Live Nimbolt: Click for details!");
    notifier.EndForecastNotification();
    EXPECT_FALSE(notifier.ForecastNotificationPending());
    EXPECT_FALSE(forecast.isNew);

    setOption("Options", "FcstIconNotify", 0);
    forecast.isNew = true;
    notifier.ForecastChanged();
    EXPECT_FALSE(notifier.ForecastNotificationPending());
}

TEST_F(TrayTest, ForecastThatIsNotNewLeavesAWarningBalloonAlone) {
    startWarning();
    ASSERT_TRUE(env.fastForwardBy(600));
    const size_t balloons = tray.balloons().size();
    notifier.ForecastChanged(); // a routine forecast poll
    EXPECT_EQ(tray.balloons().size(), balloons);
}

} // namespace
} // namespace tray_test
