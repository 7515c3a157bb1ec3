/*
 * Tests for the alert pages. `AlertManagerPage` turns a stored or slider-chosen level into a
 * title, a list of alert lines and visible groups. `CustomAlertsDialog` starts its rules from the
 * level and the quiet-time choice, and on accept writes every rule to the "Options" section. The
 * page then learns through `customized` whether Custom was chosen, and the level itself is written
 * only by the page's `save`.
 */
#include "optsheet/AlertPages.h"
#include "tests/optsheet/SheetStore.h"

namespace {

using namespace optsheet;

class AlertPagesTest : public optsheet_test::SheetStore {
protected:
    // Counts stored rule keys, eight names per alert type code. 160 after a full write means all
    // eight keys for each of the 20 types, while 0 means none were written.
    int storedRuleKeys() {
        int count = 0;
        for (const AlertType& type : AlertTypes())
            for (const char* prefix :
                 {"Alert", "AllDayOffAlert", "StartTimeHAlert", "StartTimeMAlert",
                  "StartTimeSAlert", "EndTimeHAlert", "EndTimeMAlert", "EndTimeSAlert"})
                count += stored("Options", prefix + std::to_string(type.code));
        return count;
    }
};

// A store with nothing in it gives Medium at slider position 1, with quiet hours from 22:00:00 to
// 07:59:00 and their time and all-day controls off.
TEST_F(AlertPagesTest, FreshStoreOpensAtMediumWithTheSilenceGroup) {
    AlertManagerPage page(store);
    page.load();
    EXPECT_EQ(page.values.level, kLevelMedium);
    EXPECT_EQ(page.sliderPosition(), 1);
    EXPECT_EQ(page.values.start, (ClockTime{22, 0, 0}));
    EXPECT_EQ(page.values.end, (ClockTime{7, 59, 0}));
    const AlertManagerView v = page.view();
    EXPECT_EQ((*v.texts)[0], "Medium (13 Alerts)");
    EXPECT_TRUE(v.silenceGroupVisible);
    EXPECT_FALSE(v.timesEnabled);
    EXPECT_FALSE(v.allDayEnabled);
}

TEST_F(AlertPagesTest, EachLevelShowsItsTitleListAndGroups) {
    struct Case {
        int level;
        const char* title;
        int listLines;
        bool silence, slider;
    };
    const Case cases[] = {
        {0, "High (Recommended for Your Safety - 23 Alerts)", 23, true, true},
        {1, "Medium (13 Alerts)", 13, true, true},
        {2, "Low  - Critical Only (3 Alerts)", 3, false, true},
        {3, "Custom", 1, false, false},
    };
    for (const auto& c : cases) {
        AlertManagerPage page(store);
        page.sliderReleased(c.level);
        const AlertManagerView v = page.view();
        ASSERT_TRUE(v.textsFilled);
        EXPECT_EQ((*v.texts)[0], c.title);
        int lines = 0;
        // Entries before index 3 are not list lines; every non-empty text from 3 up to
        // `kLevelTexts` counts as one alert line, so Custom shows a single line.
        for (int k = 3; k < kLevelTexts; ++k)
            lines += !(*v.texts)[static_cast<size_t>(k)].empty();
        EXPECT_EQ(lines, c.listLines) << c.level;
        EXPECT_EQ(v.silenceGroupVisible, c.silence) << c.level;
        EXPECT_EQ(v.sliderVisible, c.slider) << c.level;
    }
}

// Level 9 matches no known level, so the slider sits at 0, the labels stay unfilled and the dialog
// picks mode 5. Saving writes the 9 back unchanged, and only `returnToDefault` replaces it with
// Medium (1).
TEST_F(AlertPagesTest, UnknownStoredLevelLeavesLabelsAndIsWrittenBackUnlessChanged) {
    profile.WriteProfileInt("Options", "CustomLevel", 9);
    AlertManagerPage page(store);
    page.load();
    EXPECT_EQ(page.sliderPosition(), 0);
    EXPECT_FALSE(page.view().textsFilled);
    CustomAlertsDialog dialog(store);
    dialog.Initialise(page.values.level, 0, kQuietStart, kQuietEnd, 0);
    EXPECT_EQ(dialog.mode(), 5);
    page.save();
    EXPECT_EQ(profile.GetProfileInt("Options", "CustomLevel", 0), 9);
    page.returnToDefault();
    page.save();
    EXPECT_EQ(profile.GetProfileInt("Options", "CustomLevel", 0), 1);
}

TEST_F(AlertPagesTest, CustomizeStartsFromWhatTheLevelMeans) {
    const AlertRule common{1, 0, {23, 15, 0}, {6, 0, 0}};
    const AlertRule quietAllDay{1, 1, kQuietStart, kQuietEnd};
    const AlertRule off{};
    struct Case {
        int level, quietActive, mode;
        AlertRule medium, others; // what the Medium-set types and the rest start with
    };
    // For levels 0 and 1 the mode is level × 2 + quietActive, and level 2 is mode 4 either way.
    // With Medium and quiet off (mode 2), for example, the Medium-set types start off and every
    // other type starts quiet all day.
    const Case cases[] = {
        {0, 0, 0, off, off},
        {0, 1, 1, common, common},
        {1, 0, 2, off, quietAllDay},
        {1, 1, 3, common, quietAllDay},
        {2, 0, 4, quietAllDay, quietAllDay},
        {2, 1, 4, quietAllDay, quietAllDay},
    };
    for (const auto& c : cases) {
        CustomAlertsDialog dialog(store);
        dialog.Initialise(c.level, c.quietActive, common.start, common.end, common.allDay);
        EXPECT_EQ(dialog.mode(), c.mode);
        dialog.start();
        for (size_t i = 0; i < kAlertTypes; ++i) {
            const AlertRule expected = AlertTypes()[i].medium ? c.medium : c.others;
            EXPECT_EQ(dialog.rules[i], expected) << "mode " << c.mode << " type " << i;
        }
    }
}

TEST_F(AlertPagesTest, OkWritesAllRulesOnlyWhenTheUserChangedOne) {
    AlertManagerPage page(store);
    page.sliderReleased(kLevelHigh);
    {
        CustomAlertsDialog dialog(store);
        dialog.Initialise(kLevelHigh, 0, kQuietStart, kQuietEnd, 0);
        dialog.start();
        // Accepting without touching any rule reports no change and writes nothing, so the page
        // stays at High.
        EXPECT_FALSE(dialog.accept());
        page.customized(dialog.customChosen());
    }
    EXPECT_EQ(storedRuleKeys(), 0);
    EXPECT_EQ(page.values.level, kLevelHigh);

    CustomAlertsDialog dialog(store);
    dialog.Initialise(kLevelHigh, 0, kQuietStart, kQuietEnd, 0);
    dialog.start();
    // Index 14 is the type stored as code 181 and index 3 the one stored as code 21, as the keys
    // checked below show.
    dialog.rules[14].active = 1; // Tornado Watch
    dialog.rules[3].end = {6, 30, 15};
    EXPECT_TRUE(dialog.accept());
    page.customized(dialog.customChosen());
    EXPECT_EQ(storedRuleKeys(), 160);
    EXPECT_EQ(profile.GetProfileInt("Options", "Alert181", 0), 1);
    EXPECT_EQ(profile.GetProfileInt("Options", "EndTimeSAlert21", 0), 15);
    EXPECT_EQ(page.values.level, kLevelCustom);
    EXPECT_FALSE(page.view().sliderVisible);
    EXPECT_FALSE(stored("Options", "CustomLevel")); // the level waits for the sheet's OK

    // At Custom the stored rules come back, and OK always writes them again.
    CustomAlertsDialog custom(store);
    custom.Initialise(kLevelCustom, 0, kQuietStart, kQuietEnd, 0);
    custom.start();
    EXPECT_EQ(custom.rules[14].active, 1);
    EXPECT_EQ(custom.rules[3].end, (ClockTime{6, 30, 15}));
    // The 7 is written behind the dialog's back; at Custom, accept rewrites every rule from the
    // dialog's copy, so "Alert2" goes back to the 0 the dialog loaded.
    profile.WriteProfileInt("Options", "Alert2", 7);
    EXPECT_TRUE(custom.accept());
    EXPECT_EQ(profile.GetProfileInt("Options", "Alert2", -1), 0);
}

} // namespace
