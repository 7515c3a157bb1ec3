// The custom alerts (MyAlerts): thresholds from the settings, one alert per episode, the
// feels-like rule, the page query and what the balloon says.
#include "data/CustomAlerts.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

namespace {

using data::AlertReadings;
using data::CCustomAlerts;

class CustomAlertsTest : public testing_support::StoreFixture {
protected:
    void watch(int index, const char* min = nullptr, const char* max = nullptr) {
        profile.WriteProfileInt("Local", "Mon" + std::to_string(index), 1);
        if (min)
            profile.WriteProfileString("Local", "Min" + std::to_string(index), min);
        if (max)
            profile.WriteProfileString("Local", "Max" + std::to_string(index), max);
        alerts.LoadAlertSettings();
    }
    AlertReadings readings(std::initializer_list<std::pair<int, double>> values, int units = 0) {
        AlertReadings r;
        r.units = units;
        for (auto [index, value] : values)
            r.values[static_cast<size_t>(index)] = value;
        return r;
    }

    CCustomAlerts alerts{profile};
};

TEST_F(CustomAlertsTest, RaisedOncePerEpisodeAndAgainOnlyAfterTheRepeatTime) {
    watch(2, "-40", "90"); // temperature, "Thres" 60 minutes by default
    const auto hot = readings({{2, 95}});
    const auto mild = readings({{2, 70}});
    int64_t t = 1000000;
    EXPECT_TRUE(alerts.EvaluateAlerts(hot, t));
    EXPECT_EQ(alerts.FirstDueAlert(), 2);
    EXPECT_FALSE(alerts.EvaluateAlerts(hot, t += 30)) << "the condition merely holds";
    alerts.MarkAlertsShown(t);
    EXPECT_EQ(alerts.FirstDueAlert(), 0);
    EXPECT_FALSE(alerts.EvaluateAlerts(mild, t += 30));
    EXPECT_FALSE(alerts.EvaluateAlerts(hot, t += 600)) << "a new episode within the hour";
    EXPECT_FALSE(alerts.EvaluateAlerts(hot, t += 2900));
    EXPECT_TRUE(alerts.EvaluateAlerts(hot, t += 120)) << "over an hour since it was shown";
    EXPECT_FALSE(alerts.EvaluateAlerts(hot, t += 30));
}

TEST_F(CustomAlertsTest, FeelsLikeIsHeatIndexAboveTheLineAndWindChillAtOrBelow) {
    watch(1, "70", "80");  // heat index above 80
    watch(14, "60", "70"); // wind chill below 60
    struct Case {
        double temperature, feelsLike;
        int units;
        bool raised;
        const char* text;
    } cases[] = {
        {70.1, 85, 0, true, "Custom Alert: Heat Index >   80°"},
        {70, 85, 0, false, ""}, // at the line: wind chill, and 85 is not below 60
        {70, 55, 0, true, "Custom Alert: Wind Chill <   60°"},
        {70.1, 55, 0, false, ""},
        {21.5, 85, 1, true, "Custom Alert: Heat Index >   80°"},
        {70.1, 85, 2, false, ""}, // no such units
    };
    int64_t t = 1000000;
    for (const Case& c : cases) {
        t += 100000;
        alerts.EvaluateAlerts(readings({{2, -1000}}), t); // ends any episode
        const bool raised =
            alerts.EvaluateAlerts(readings({{2, c.temperature}, {14, c.feelsLike}}, c.units), t);
        EXPECT_EQ(raised, c.raised) << c.temperature << " / " << c.feelsLike;
        EXPECT_EQ(alerts.FirstDueAlert(), c.raised ? 14 : 0) << c.temperature;
        EXPECT_EQ(alerts.DueDescriptions(), c.text) << c.temperature;
    }
    // Without index 14 watched, the flag of index 1 does nothing of its own.
    profile.WriteProfileInt("Local", "Mon14", 0);
    alerts.LoadAlertSettings();
    EXPECT_FALSE(alerts.EvaluateAlerts(readings({{2, 90}, {14, 99}}), t += 100000));
}

TEST_F(CustomAlertsTest, ThresholdRulesByReading) {
    struct Case {
        int index;
        double value;
        bool raised;
        const char* text;
    } cases[] = {
        {18, -0.25, true, "Custom Alert: Pressure Rate < -0.200"}, // max 0.2 both ways
        {18, 0.15, false, ""},
        {12, -41, true, "Custom Alert: Low Temperature <  -40°"},
        {12, 200, false, ""}, // the upper threshold is not used
        {10, 3, true, "Custom Alert: Humidity <    5%"},
        {7, 10.5, true, "Custom Alert: Daily Rainfall > 10.00\""},
        {26, 250, true, "Custom Alert: Sustained Wind >  200 MPH"},
        {3, 999, false, ""}, // wind direction means nothing here
    };
    int64_t t = 1000000;
    for (const Case& c : cases) {
        CCustomAlerts fresh{profile};
        profile.WriteProfileInt("Local", "Mon" + std::to_string(c.index), 1);
        fresh.LoadAlertSettings();
        EXPECT_EQ(fresh.EvaluateAlerts(readings({{c.index, c.value}}), t += 10), c.raised)
            << c.index << " " << c.value;
        EXPECT_EQ(fresh.DueDescriptions(), c.text) << c.index;
        profile.WriteProfileInt("Local", "Mon" + std::to_string(c.index), 0);
    }
}

TEST_F(CustomAlertsTest, ThresholdsWrittenEncodedByThePreferencesAreRead) {
    profile.WriteProfileStringEncoded("Local", "Max2", "90.000000");
    watch(2);
    EXPECT_FLOAT_EQ(alerts.ReadNode(2).maxValue, 90.0f);
    EXPECT_TRUE(alerts.EvaluateAlerts(readings({{2, 95}}), 1000000));
    EXPECT_FALSE(alerts.EvaluateAlerts(readings({{2, 85}}), 1000600));
}

TEST_F(CustomAlertsTest, AMissingReadingRaisesNothing) {
    watch(10); // humidity below 5: a reading shown as "--" must not count as 0 %
    EXPECT_FALSE(alerts.EvaluateAlerts(AlertReadings{}, 1000000));
    EXPECT_TRUE(alerts.EvaluateAlerts(readings({{10, 0}}), 1000010));
}

TEST_F(CustomAlertsTest, SettingsChangeOnlyBeyondTheTolerance) {
    watch(2, "-40", "90");
    EXPECT_TRUE(alerts.EvaluateAlerts(readings({{2, 95}}), 1000000));
    profile.WriteProfileString("Local", "Max2", "90.005000");
    EXPECT_FALSE(alerts.AlertSettingsChanged());
    alerts.LoadAlertSettings();
    EXPECT_EQ(alerts.FirstDueAlert(), 2) << "state kept";
    profile.WriteProfileString("Local", "Max2", "90.020000");
    EXPECT_TRUE(alerts.AlertSettingsChanged());
    alerts.LoadAlertSettings();
    EXPECT_EQ(alerts.FirstDueAlert(), 0) << "state cleared";
    profile.WriteProfileInt("Local", "Thres", 30);
    EXPECT_TRUE(alerts.AlertSettingsChanged());
}

TEST_F(CustomAlertsTest, PageQueryNamesTheTriggeredReadings) {
    watch(2, "-40", "90");
    watch(10, "5", "50");
    watch(13, "-40", "90");
    alerts.EvaluateAlerts(readings({{2, 95}, {10, 60}, {13, 50}}), 1000000);
    EXPECT_EQ(alerts.AlertPageQuery(), "&MyAlert=2&MyAlert=10");
    EXPECT_EQ(alerts.DueDescriptions(),
              "Custom Alert: Temperature >   90°\nCustom Alert: Humidity >   50%");
}

} // namespace
