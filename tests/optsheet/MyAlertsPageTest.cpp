#include "optsheet/MyAlertsPage.h"
#include "tests/optsheet/SheetStore.h"
#include "tests/support/CommaLocale.h"

namespace {

using namespace optsheet;

class MyAlertsPageTest : public optsheet_test::SheetStore {
protected:
    int position(const std::string& name) {
        for (size_t i = 0; i < page.nodes.size(); ++i)
            if (page.nodes[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
    MyAlertsPage::Controls controlsShown(const std::string& minutes = "60") {
        const auto s = page.shown();
        return {s.minText, s.maxText, s.monitor, true, true, minutes};
    }
    MyAlertsPage page{store};
};

TEST_F(MyAlertsPageTest, FreshStoreShowsEachMeasuresDefaultsAndEditableBoxes) {
    struct Case {
        const char* name;
        const char* min;
        const char* max;
        bool minEnabled, maxEnabled;
    };
    const Case cases[] = {
        {"Temperature", "-40.00", "120.00", true, true},
        {"Humidity", " 5.00", "100.00", true, true},
        {"Heat Index", "70.00", "140.00", false, true},
        {"Wind Chill", "-140.00", "70.00", true, false},
        {"Daily Rain", " 0.01", "10.00", false, true},
        {"Low Temp", "-40.00", "120.00", true, false},
        {"Pressure", "28.00", "32.00", true, true},
    };
    page.load();
    for (const auto& c : cases) {
        page.select(position(c.name));
        const auto s = page.shown();
        EXPECT_EQ(s.minText, c.min) << c.name;
        EXPECT_EQ(s.maxText, c.max) << c.name;
        EXPECT_EQ(s.minEnabled, c.minEnabled) << c.name;
        EXPECT_EQ(s.maxEnabled, c.maxEnabled) << c.name;
        EXPECT_FALSE(s.monitor);
    }
    EXPECT_EQ(page.nodes.size(), 12u);
}

TEST_F(MyAlertsPageTest, TypedThresholdIsKeptAcrossSelectionAndStoredEncodedAtOk) {
    page.load();
    page.select(position("Heat Index"));
    auto typed = controlsShown();
    typed.maxText = "95";
    typed.monitor = true;
    EXPECT_EQ(page.take(typed), std::nullopt);
    page.select(position("Temperature"));
    page.select(position("Heat Index"));
    EXPECT_EQ(page.shown().maxText, "95.00");
    EXPECT_TRUE(page.shown().monitor);
    EXPECT_FALSE(stored("Local", "Max1")); // nothing before OK

    EXPECT_EQ(page.save(controlsShown("15")), std::nullopt);
    EXPECT_NE(profile.GetProfileString("Local", "Max1"), "95.000000");
    EXPECT_EQ(profile.GetProfileStringDecoded("Local", "Max1"), "95.000000");
    EXPECT_EQ(profile.GetProfileStringDecoded("Local", "Min2"), "-40.000000");
    EXPECT_EQ(profile.GetProfileInt("Local", "Mon1", 0), 1);
    EXPECT_EQ(profile.GetProfileInt("Local", "Thres", 0), 15);
}

TEST_F(MyAlertsPageTest, StoredTextThatIsNoNumberShowsZero) {
    profile.WriteProfileString("Local", "Min2", "abc");
    profile.WriteProfileStringEncoded("Local", "Max2", "88.5");
    page.load();
    EXPECT_EQ(page.shown().minText, " 0.00");
    EXPECT_EQ(page.shown().maxText, "88.50");
}

TEST_F(MyAlertsPageTest, ClearAllIsWrittenAtOnceAndLeavesTheAnnouncementSettings) {
    profile.WriteProfileStringEncoded("Local", "Min13", "12.5");
    profile.WriteProfileInt("Local", "Mon13", 1);
    profile.WriteProfileInt("Local", "Sound", 0);
    page.load();
    page.clearAll(); // the sheet is cancelled afterwards: nothing else is written
    EXPECT_EQ(profile.GetProfileStringDecoded("Local", "Min13"), "-40.000000");
    EXPECT_EQ(profile.GetProfileInt("Local", "Mon13", -1), 0);
    EXPECT_EQ(profile.GetProfileStringDecoded("Local", "Max6"), "200.000000");
    EXPECT_EQ(profile.GetProfileInt("Local", "Sound", -1), 0);
    EXPECT_FALSE(stored("Local", "Thres"));
    page.select(position("Dew Point"));
    EXPECT_EQ(page.shown().minText, "-40.00");
}

TEST_F(MyAlertsPageTest, MinutesBoxMustHoldAnUnsignedNumber) {
    page.load();
    for (const char* bad : {"", "  ", "-5", "12a", "99999999999"}) {
        auto c = controlsShown(bad);
        c.maxText = "77";
        EXPECT_EQ(page.take(c), "Enter a positive integer.") << bad;
        EXPECT_EQ(page.save(c), "Enter a positive integer.") << bad;
    }
    EXPECT_EQ(page.shown().maxText, "120.00"); // nothing was taken
    EXPECT_FALSE(stored("Local", "Thres"));
    EXPECT_EQ(page.take(controlsShown("0")), std::nullopt);
}

TEST_F(MyAlertsPageTest, ThresholdsKeepTheirPointInACommaLocale) {
    testing_support::CommaLocale comma;
    EXPECT_EQ(StoredThreshold(70.0f), "70.000000");
    EXPECT_EQ(ShownThreshold(-0.01f), "-0.01");
    EXPECT_EQ(ShownThreshold(5.0f), " 5.00");
}

TEST_F(MyAlertsPageTest, WithoutAHostMeasuresStayAtZero) {
    MyAlertsPage unattached(detached);
    unattached.load();
    EXPECT_EQ(unattached.shown().maxText, " 0.00");
    unattached.clearAll();
    EXPECT_FALSE(stored("Local", "Min2"));
}

} // namespace
