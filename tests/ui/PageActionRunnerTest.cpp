// Page actions and tab actions run against a recording stand-in of the main window: what each
// asks of the window, and when the window refuses.
#include "ui/PageActionRunner.h"
#include "settings/Keys.h"
#include "tests/support/RecordingPageActionHost.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/fakes/FakeDesktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class PageActionRunnerTest : public testing_support::StoreFixture {
protected:
    fakes::FakeDesktop desktop;
    testing_support::RecordingPageActionHost host{profile, desktop};
    ui::PageActionRunner runner{host};

    // The link check of a pane's navigation, as a click on the link.
    bool clicked(const std::string& address) {
        bool cancel = false;
        runner.CheckTarget(address, true, cancel);
        return cancel;
    }
};

TEST_F(PageActionRunnerTest, EachActionAsksTheWindowForItsOwnStep) {
    struct Case {
        const char* address;
        Calls calls;
        bool cancel = true;
    };
    const Case cases[] = {
        {"http://h/p?x=1", {}, false},
        {"http://h/p?_TARGET:_BOLT_ACTION_LIVE_", {"tab _TAB_LIVE_"}},
        {"http://h/p?_TARGET:_BOLT_ACTION_SET_TAB_=_TAB_FORECAST_&", {"tab _TAB_FORECAST_"}},
        {"http://h/Page?_TARGET:_BOLT_ACTION_GUTS_", {"page http://h/Page?"}},
        {"http://h/p?_TARGET:_BOLT_ACTION_PREFERENCES_DIALOG_3", {"preferences 3"}},
        {"http://h/p?_TARGET:_BOLT_ACTION_CHANGE_LOCATION_", {"locations"}},
        {"http://h/p?_TARGET:_BOLT_ACTION_MENU_", {"menu"}},
        {"http://h/p?_TARGET:_EXT_WIN&_cx=300&", {"popup"}},
        {"http://h/p?_TARGET:_BOLT_ACTION_ENTER_ZIP_=90210", {"location changed"}},
        {"http://h/p?_TARGET:_BOLT_ACTION_GO_LIVE_&_ZIP_=12345;&_STATION_ID_=abc;",
         {"reload settings", "locations"}},
        {"http://h/p?_TARGET:_BOLT_ACTION_CHANGE_SKIN_=blue;",
         {"tab _TAB_LIVE_", "reload settings", "design"}},
        {"http://h/Out?q=A_TARGET:_BOLT_ACTION_IE_", {"outside http://h/Out?q=A"}},
        {"http://h/p?_TARGET:_BOLT_ACTION_EXE_", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        host.calls.clear();
        EXPECT_EQ(clicked(c.address), c.cancel);
        EXPECT_EQ(host.calls, c.calls);
    }
    EXPECT_EQ(runner.popupAddress(), "http://h/p?_TARGET:_EXT_WIN&_cx=300&");
    EXPECT_EQ(settings::keys::kStationId.Read(profile), "ABC");
}

// A page's skin choice is kept in the form the announcement and the design keep it, so every
// reader of "Reg"/"A1" sees the same.
TEST_F(PageActionRunnerTest, AChosenSkinAndItsTimeAreKeptEncoded) {
    clicked("http://h/p?_TARGET:_BOLT_ACTION_CHANGE_SKIN_=DUSK2;");
    const struct {
        const settings::TextKey& key;
        std::string text;
    } cases[] = {{settings::keys::kSkinCode, "DUSK2"},
                 {settings::keys::kSkinChosenAt, std::to_string(host.wallSeconds())}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.name);
        EXPECT_EQ(c.key.Read(profile), c.text);
        EXPECT_NE(profile.GetProfileString(c.key.section, c.key.name), c.text) << "stored plain";
    }
}

TEST_F(PageActionRunnerTest, NothingRunsFromAHiddenWindowOrWithoutAClick) {
    host.visible = false;
    EXPECT_TRUE(clicked("http://h/p?_TARGET:_BOLT_ACTION_MENU_"));
    EXPECT_TRUE(clicked("http://h/p?x=1")); // no page navigates while the window is hidden
    // The program's own outside links still run while it is hidden, but a page's own
    // navigation never opens outside.
    bool cancel = false;
    runner.RunActionIn("http://h/Out?q=A_TARGET:_BOLT_ACTION_IE_", false, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(host.calls, Calls{});
}

TEST_F(PageActionRunnerTest, InstallWizardHoldsTheWindowAndRestartsAfterIt) {
    const std::string wizard = "http://h/p?_TARGET:_BOLT_ACTION_INSTALL_WIZARD_";
    clicked(wizard);
    EXPECT_TRUE(host.modalDuringWizard);
    EXPECT_FALSE(host.modal);
    EXPECT_EQ(host.calls, (Calls{"wizard", "location changed"}));

    host.calls.clear();
    host.modal = true; // another dialog is open: one at a time
    clicked(wizard);
    host.modal = false;
    host.ending = true; // the exit closed the wizard: nothing restarts
    clicked(wizard);
    host.ending = false;
    host.wizardAvailable = false; // a program without dialogs
    clicked(wizard);
    EXPECT_EQ(host.calls, (Calls{"wizard", "wizard"}));
}

TEST_F(PageActionRunnerTest, TabActions) {
    struct Case {
        const char* name;
        const char* action;
        bool place;
        Calls calls;
    };
    const Case cases[] = {
        {"_TAB_LIVE_", "_BOLT_ACTION_LIVE_", true, {"live view"}},
        // Without a place the live tab shows its page, which asks for one.
        {"_TAB_LIVE_", "_BOLT_ACTION_LIVE_", false, {"page http://h/tab"}},
        {"_TAB_ALERT_", "_BOLT_ACTION_GUTS_", true, {"page http://h/tab", "end warning flash"}},
        {"_TAB_FORECAST_",
         "_bolt_action_guts_",
         true,
         {"page http://h/tab", "end forecast notice"}},
        {"_TAB_PREFS_",
         "_BOLT_ACTION_PREFERENCES_DIALOG_",
         true,
         {"preferences 0", "present tabs"}},
        {"_TAB_LOC_", "_BOLT_ACTION_TEST_", true, {"locations", "present tabs"}},
        {"_TAB_OUT_", "_BOLT_ACTION_IE_", true, {"outside http://h/tab", "present tabs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        host.place = c.place;
        ui::tabs::CTab tab;
        tab.name = c.name;
        tab.action = c.action;
        tab.url = "http://h/tab";
        tab.state = ui::tabs::kTabSelected;
        runner.RunTabAction(tab);
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(host.tab, c.name);
    }
    // While the bars reload their tabs, a tab runs nothing.
    host.calls.clear();
    host.rebuilding = true;
    ui::tabs::CTab tab;
    tab.name = "_TAB_ALERT_";
    tab.action = "_BOLT_ACTION_GUTS_";
    runner.RunTabAction(tab);
    EXPECT_EQ(host.calls, Calls{});
}

} // namespace
