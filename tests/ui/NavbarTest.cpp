// The navigation bars in the main window: tabs from the design, their looks from the sprite
// sheet, and what the mouse does to them.
#include "platform/MemoryCanvas.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/AltoviewDlg.h"
#include "ui/skin/SkinFiles.h"

#include "tests/support/fakes/RecordingDialogs.h"

#include <gtest/gtest.h>

namespace {

using platform::Point;

// One colour per look in the left bar's sheet: normal, hover, selected, alert side by side.
constexpr platform::Color kLooks[] = {platform::rgb(200, 0, 0), platform::rgb(0, 200, 0),
                                      platform::rgb(0, 0, 200), platform::rgb(200, 200, 0)};
constexpr int kLookX[] = {0, 117, 235, 354};

class NavbarTest : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        platform::MemoryCanvas sheet(472, 220);
        for (int look = 0; look < 4; ++look)
            sheet.fillRect({kLookX[look], 0, kLookX[look] + 118, 220}, kLooks[look]);
        desktop.imageDecoder.add(ui::skin::ProgramFile(nimbolt::assets::kLeftNavbarFile), sheet);

        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
        struct Row {
            const char* name;
            const char* action;
            int top, bottom;
        };
        // The last tab overlaps the alert tab from 50 to 60.
        const Row rows[] = {{"_TAB_LIVE_", "_BOLT_ACTION_LIVE_", 0, 20},
                            {"_TAB_FORECAST_", "_BOLT_ACTION_GUTS_", 20, 40},
                            {"_TAB_ALERT_", "_bolt_action_guts_", 40, 60},
                            {"_TAB_OVER_", "_BOLT_ACTION_NONE_", 50, 70}};
        int i = 0;
        for (const Row& row : rows) {
            const std::string n = std::to_string(i++);
            profile.WriteProfileString("Design", "LeftTabName" + n, row.name);
            profile.WriteProfileString("Design", "LeftTabAction" + n, row.action);
            profile.WriteProfileString("Design", "LeftTabURL" + n,
                                       server.baseUrl() + "/tabs/" + row.name);
            profile.WriteProfileString("Design", "LeftTabTip" + n, std::string("tip ") + row.name);
            profile.WriteProfileInt("Design", "LeftTabTop" + n, row.top);
            profile.WriteProfileInt("Design", "LeftTabBottom" + n, row.bottom);
        }
        profile.WriteProfileInt("Design", "LeftNavTabCount", 4);
        profile.WriteProfileInt("Design", "TopNavTabCount", 0);
        // The stored tabs stay: the service's own design is refused.
        ASSERT_TRUE(server.override({{"kind", "design"}, {"body", "-"}}));
        startWindow(1, dialogs);
        ASSERT_TRUE(env.fastForwardBy(1000));
    }
    fakes::FakeSurface& surface() { return desktop.surface(); }
    // The look shown at a window point, as the window last presented it.
    platform::Color shown(Point p) { return surface().screen.pixel(p.x, p.y); }
    // The look of a tab, where the bar shows it alone.
    platform::Color look(const std::string& name) {
        const int y = name == "_TAB_LIVE_" ? 5 : name == "_TAB_FORECAST_" ? 25 : 45;
        return shown(leftBar(y));
    }
    // A point inside the left bar at `y` below its top.
    static Point leftBar(int y) { return {60, 125 + y}; }

    // What the tray's warning flash asks of the window.
    ui::tray::TrayOwner& tray() { return *window; }

    fakes::RecordingDialogs dialogs;
};

TEST_F(NavbarTest, TheFirstTabHoldingThePointWins) {
    const struct {
        Point point;
        const char* name;
    } cases[] = {
        {leftBar(0), "_TAB_LIVE_"},
        {leftBar(19), "_TAB_LIVE_"},
        {leftBar(20), "_TAB_FORECAST_"}, // the line between two tabs belongs to the next
        {leftBar(55), "_TAB_ALERT_"},    // overlap: the first in the list
        {leftBar(65), "_TAB_OVER_"},
        {leftBar(75), nullptr},
        {{151, 130}, nullptr}, // the right edge is outside
        {{35, 130}, nullptr},
    };
    // A press selects the tab under the mouse; outside every tab, the tab stays as it was.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        window->SelectTab("_TAB_NOWHERE_");
        surface().pressLeft(c.point);
        surface().releaseLeft(c.point);
        EXPECT_EQ(window->activeTabName(), c.name ? c.name : "_TAB_NOWHERE_");
    }
    window->SelectTab("_tab_alert_"); // names in any case
    EXPECT_EQ(window->activeTabName(), "_TAB_ALERT_");
}

TEST_F(NavbarTest, ClickingATabShowsItsPageAndMarksItSelected) {
    const size_t movesBefore = surface().moves.size();
    surface().pressLeft(leftBar(25));
    surface().releaseLeft(leftBar(25));
    EXPECT_EQ(window->activeTabName(), "_TAB_FORECAST_");
    EXPECT_EQ(shown(leftBar(25)), kLooks[ui::tabs::kTabSelected]);
    EXPECT_EQ(surface().moves.size(), movesBefore); // a press on a tab drags nothing
    ASSERT_TRUE(env.fastForwardBy(100));
    EXPECT_EQ(centrePane().location(), server.baseUrl() + "/tabs/_TAB_FORECAST_");

    // Hovering the selected tab keeps it selected; another tab shows the hover look.
    surface().moveMouse(leftBar(30));
    EXPECT_EQ(look("_TAB_FORECAST_"), kLooks[ui::tabs::kTabSelected]);
    surface().moveMouse(leftBar(5));
    EXPECT_EQ(look("_TAB_LIVE_"), kLooks[ui::tabs::kTabHover]);
    EXPECT_EQ(shown(leftBar(5)), kLooks[ui::tabs::kTabHover]);
    EXPECT_EQ(look("_TAB_FORECAST_"), kLooks[ui::tabs::kTabSelected]);
    // Leaving the bar clears the hover look.
    surface().moveMouse({500, 600});
    EXPECT_EQ(look("_TAB_LIVE_"), kLooks[ui::tabs::kTabNormal]);
    EXPECT_EQ(shown(leftBar(5)), kLooks[ui::tabs::kTabNormal]);
    // So does leaving the window straight from a tab, with no move outside the bar.
    surface().moveMouse(leftBar(5));
    ASSERT_EQ(shown(leftBar(5)), kLooks[ui::tabs::kTabHover]);
    surface().leaveWindow();
    EXPECT_EQ(shown(leftBar(5)), kLooks[ui::tabs::kTabNormal]);
    EXPECT_EQ(look("_TAB_FORECAST_"), kLooks[ui::tabs::kTabSelected]);

    // Pressing another tab returns the selected one to normal.
    surface().pressLeft(leftBar(5));
    EXPECT_EQ(look("_TAB_FORECAST_"), kLooks[ui::tabs::kTabNormal]);
    EXPECT_EQ(window->activeTabName(), "_TAB_LIVE_");
}

TEST_F(NavbarTest, ATabWhoseActionIsHandledElsewhereReturnsToNormal) {
    surface().pressLeft(leftBar(65));
    EXPECT_EQ(window->activeTabName(), "_TAB_OVER_");
    EXPECT_EQ(look("_TAB_OVER_"), kLooks[ui::tabs::kTabNormal]);
}

TEST_F(NavbarTest, SelectingByNameAndTheAlertHighlight) {
    window->SelectTab("_TAB_ALERT_");
    EXPECT_EQ(look("_TAB_ALERT_"), kLooks[ui::tabs::kTabSelected]);
    tray().BlinkAlertTab(true); // as a flashing warning blinks it
    EXPECT_EQ(look("_TAB_ALERT_"), kLooks[ui::tabs::kTabAlert]);
    EXPECT_EQ(shown(leftBar(45)), kLooks[ui::tabs::kTabAlert]);
    tray().BlinkAlertTab(false);
    EXPECT_EQ(look("_TAB_ALERT_"), kLooks[ui::tabs::kTabHover]);

    // A name that no bar has changes no tab.
    window->SelectTab("_TAB_NOWHERE_");
    EXPECT_EQ(look("_TAB_ALERT_"), kLooks[ui::tabs::kTabHover]);
}

// The page of crossed thresholds, opened by a click on the flashing tray icon, is the page of
// the tab marked: the tab with that page when the design has one, otherwise none.
TEST_F(NavbarTest, TheCustomAlertPageMarksItsOwnTabOrNone) {
    const struct {
        std::string alertsPage;
        const char* tab;
    } cases[] = {
        {server.baseUrl() + "/tabs/_TAB_FORECAST_?Zip=10001", "_TAB_FORECAST_"},
        {server.baseUrl() + "/MyAlerts.asp?Zip=10001", "_TAB_UNKOWN_"},
    };
    profile.WriteProfileInt("Local", "Mon2", 1);
    profile.WriteProfileString("Local", "Max2", "-100.000000"); // any temperature is above
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alertsPage);
        profile.WriteProfileString("Design", "MoreObs", c.alertsPage);
        window.reset();
        startWindow(1, dialogs);
        ASSERT_TRUE(env.fastForwardBy(3000));
        window->SelectTab("_TAB_LIVE_");
        ASSERT_EQ(look("_TAB_LIVE_"), kLooks[ui::tabs::kTabSelected]);
        ASSERT_TRUE(env.fastForwardBy(1200));
        ASSERT_FALSE(desktop.tray().balloons.empty()); // the alert is up
        ASSERT_EQ(desktop.tray().balloons.back().title, "Nimbolt MyAlerts Update");

        desktop.tray().click();
        ASSERT_TRUE(env.fastForwardBy(100));
        EXPECT_TRUE(centrePane().location().starts_with(c.alertsPage + "&MyAlert=2"))
            << centrePane().location();
        EXPECT_EQ(window->activeTabName(), c.tab);
        EXPECT_EQ(look("_TAB_LIVE_"), kLooks[ui::tabs::kTabNormal]);
        EXPECT_EQ(look("_TAB_FORECAST_"),
                  kLooks[c.tab == std::string("_TAB_FORECAST_") ? ui::tabs::kTabSelected
                                                                : ui::tabs::kTabNormal]);
    }
}

TEST_F(NavbarTest, TabsBringTheirTips) {
    int found = 0;
    for (const platform::Tooltip& tip : surface().tooltips)
        if (tip.text == "tip _TAB_FORECAST_") {
            ++found;
            EXPECT_EQ(tip.rect, (platform::Rect{36, 145, 151, 165}));
        }
    EXPECT_EQ(found, 1);
}

} // namespace
