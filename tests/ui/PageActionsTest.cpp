// Links that carry actions: reading them, and the main window running them from its panes.
#include "ui/PageActions.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/AltoviewDlg.h"
#include "ui/NoIEDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

using ui::PageActionKind;

struct ActionCase {
    const char* address;
    PageActionKind kind;
    bool cancel;
    std::string value = {};
    std::string station = {};
    int page = 0;
};

TEST(PageActionsTest, ActionWordsAndTheirArguments) {
    const ActionCase cases[] = {
        {"http://h/p?x=1", PageActionKind::None, false},
        // No "_TARGET": the link navigates, whatever else it names.
        {"http://h/p?_BOLT_ACTION_MENU_", PageActionKind::None, false},
        // "_TARGET" with an unknown word navigates as well.
        {"http://h/p?_TARGET:_BOLT_ACTION_NOTHING_", PageActionKind::None, false},
        // Markers match without regard to case.
        {"http://h/p?_target:_bolt_action_live_", PageActionKind::Live, true},
        {"http://h/p?_TARGET:_RETURN_LIVE", PageActionKind::Live, true},
        {"http://h/Page?a=B&_TARGET:_BOLT_ACTION_GUTS_&c=_BOLT_ACTION_GUTS_d", PageActionKind::Guts,
         true, "http://h/Page?a=B&&c=d"},
        {"http://h/p?_TARGET:_BOLT_ACTION_ENTER_ZIP_=90210", PageActionKind::EnterZip, true,
         "90210"},
        {"http://h/p?_TARGET:_BOLT_ACTION_ENTER_ZIP_=9021", PageActionKind::EnterZip, true, ""},
        {"http://h/p?_TARGET:_BOLT_ACTION_ENTER_ZIP_=9021&x=1", PageActionKind::EnterZip, true, ""},
        // A ZIP code is five digits: it travels unescaped in every request.
        {"http://h/p?_TARGET:_BOLT_ACTION_ENTER_ZIP_=9%27%", PageActionKind::EnterZip, true, ""},
        {"http://h/p?_TARGET:_BOLT_ACTION_ENTER_ZIP_=1234x", PageActionKind::EnterZip, true, ""},
        // A skin code is letters and digits; another value still asks for the action.
        {"http://h/p?_TARGET:_BOLT_ACTION_CHANGE_SKIN_=../../EVIL<B>;", PageActionKind::ChangeSkin,
         true, ""},
        {"http://h/p?_TARGET:_BOLT_ACTION_CHANGE_SKIN_=blue;", PageActionKind::ChangeSkin, true,
         "BLUE"},
        {"http://h/p?_TARGET:_BOLT_ACTION_CHANGE_SKIN_=blue", PageActionKind::ChangeSkin, false},
        {"http://h/p?_TARGET:_BOLT_ACTION_TAB_DOWN_=_tab_radar_&", PageActionKind::TabDown, false,
         "_TAB_RADAR_"},
        {"http://h/p?_TARGET:_BOLT_ACTION_SET_TAB_=_TAB_FORECAST_&", PageActionKind::SetTab, true,
         "_TAB_FORECAST_"},
        {"http://h/p?_TARGET:_BOLT_ACTION_SET_TAB_=_TAB_FORECAST_", PageActionKind::SetTab, false},
        {"http://h/p?_TARGET:_EXT_WIN&_cx=300&", PageActionKind::WebPopup, true,
         "http://h/p?_TARGET:_EXT_WIN&_cx=300&"},
        {"http://h/p?_TARGET:_BOLT_ACTION_PREFERENCES_DIALOG_3", PageActionKind::Preferences, true,
         "", "", 3},
        {"http://h/p?_TARGET:_BOLT_ACTION_PREFERENCES_DIALOG_", PageActionKind::Preferences, true,
         "", "", 0},
        {"http://h/p?_TARGET:_BOLT_ACTION_PREFERENCES_DIALOG_x", PageActionKind::Preferences, true,
         "", "", 0},
        {"http://h/p?_TARGET:_BOLT_ACTION_INSTALL_WIZARD_", PageActionKind::InstallWizard, true},
        {"http://h/p?_TARGET:_BOLT_ACTION_CHANGE_LOCATION_", PageActionKind::ChangeLocation, true},
        {"http://h/p?_TARGET:_BOLT_ACTION_MENU_", PageActionKind::Menu, true},
        {"http://h/p?_TARGET:_BOLT_ACTION_GO_LIVE_&_ZIP_=12345;&_STATION_ID_=abc;",
         PageActionKind::GoLive, true, "12345", "ABC"},
        // Without a five-character ZIP code or a station only the navigation stops.
        {"http://h/p?_TARGET:_BOLT_ACTION_GO_LIVE_&_ZIP_=1234;&_STATION_ID_=abc;",
         PageActionKind::GoLive, true},
        {"http://h/p?_TARGET:_BOLT_ACTION_GO_LIVE_&_ZIP_=12345;", PageActionKind::GoLive, true},
        {"http://h/p?_TARGET:_BOLT_ACTION_GO_LIVE_&_ZIP_=1%27%1;&_STATION_ID_=abc;",
         PageActionKind::GoLive, true},
        {"http://h/p?_TARGET:_BOLT_ACTION_GO_LIVE_&_ZIP_=12345;&_STATION_ID_=a&b;",
         PageActionKind::GoLive, true},
        {"http://h/Out?q=A_TARGET:_BOLT_ACTION_IE_", PageActionKind::OpenOutside, true,
         "http://h/Out?q=A"},
        {"http://h/p?_TARGET:_BOLT_ACTION_EXE_", PageActionKind::Ignore, true},
        // The first word of the table wins over a later one in the address.
        {"http://h/p?_TARGET:_BOLT_ACTION_MENU_&_BOLT_ACTION_LIVE_", PageActionKind::Live, true},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.address);
        const ui::PageAction action = ui::ParsePageAction(c.address);
        EXPECT_EQ(action.kind, c.kind);
        EXPECT_EQ(action.cancel, c.cancel);
        EXPECT_EQ(action.value, c.value);
        EXPECT_EQ(action.station, c.station);
        EXPECT_EQ(action.page, c.page);
    }
}

TEST(PageActionsTest, PopupSizeAndTitle) {
    const ui::PopupArgs given =
        ui::ParsePopupArgs("http://h/p?_TARGET:_EXT_WIN&_cx=300&_cy=200&_title=My+Title&");
    EXPECT_EQ(given.width, 300);
    EXPECT_EQ(given.height, 200);
    EXPECT_EQ(given.title, "My Title");
    const ui::PopupArgs spaced = ui::ParsePopupArgs("http://h/p?_EXT_WIN&_title=Radar%20Loop&");
    EXPECT_EQ(spaced.width, 400);
    EXPECT_EQ(spaced.height, 400);
    EXPECT_EQ(spaced.title, "Radar Loop");
    // Nonsense sizes fall back rather than make an unusable window.
    const ui::PopupArgs bad = ui::ParsePopupArgs("http://h/p?_EXT_WIN&_cx=-5&_cy=abc&_title=x");
    EXPECT_EQ(bad.width, 400);
    EXPECT_EQ(bad.height, 400);
    EXPECT_EQ(bad.title, "");
}

TEST(PageActionsTest, OnlyWebAndMailAddressesLeaveTheProgram) {
    EXPECT_TRUE(ui::MayOpenOutside("HTTP://h/x"));
    EXPECT_FALSE(ui::MayOpenOutside("http://h"));
    EXPECT_TRUE(ui::MayOpenOutside("https://h/page"));
    EXPECT_TRUE(ui::MayOpenOutside("mailto:a@b.example"));
    EXPECT_FALSE(ui::MayOpenOutside("http:relative/page"));
    EXPECT_FALSE(ui::MayOpenOutside("file:///etc/passwd"));
    EXPECT_FALSE(ui::MayOpenOutside("ssh://host/path"));
}

class Dialogs : public ui::DialogLauncher {
public:
    bool Preferences(int page) override {
        calls.push_back("preferences " + std::to_string(page));
        return true;
    }
    bool Locations(const std::string&) override {
        calls.push_back("locations");
        return true;
    }
    bool InstallWizard(const std::string&) override {
        calls.push_back("wizard");
        return true;
    }
    bool UpgradeOffer(const std::string&) override { return true; }
    std::vector<std::string> calls;
};

class PaneActionsTest : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
        watchBrowser();
        startWindow(1, dialogs);
        ASSERT_TRUE(env.fastForwardBy(1000));
        ASSERT_TRUE(desktop.surface().visible);
    }
    // A click on a link in the centre pane: true when the pane may follow it.
    bool click(const std::string& url) { return !desktop.panes()[0]->requestNavigation(url); }
    // An address on the service, whose pages may run the program's actions.
    std::string own(const std::string& path) const { return server.baseUrl() + path; }
    Dialogs dialogs;
};

TEST_F(PaneActionsTest, LinksWithActionsRunThemInsteadOfNavigating) {
    EXPECT_TRUE(click(own("/plain?_BOLT_ACTION_MENU_")));

    EXPECT_FALSE(click(own("/p?_TARGET:_BOLT_ACTION_ENTER_ZIP_=9021")));
    EXPECT_EQ(profile.GetProfileStringDecoded("Setup", "ZIPCode", ""), "10001");

    EXPECT_FALSE(click(own("/p?_TARGET:_BOLT_ACTION_GO_LIVE_&_ZIP_=12345;&_STATION_ID_=abc;")));
    EXPECT_EQ(profile.GetProfileStringDecoded("Setup", "ZIPCode", ""), "12345");
    EXPECT_EQ(profile.GetProfileStringDecoded("CurrentStation", "StationID", ""), "ABC");
    ASSERT_TRUE(env.fastForwardBy(200));
    EXPECT_EQ(dialogs.calls, std::vector<std::string>{"locations"});

    EXPECT_FALSE(click(own("/p?_TARGET:_BOLT_ACTION_PREFERENCES_DIALOG_3")));
    ASSERT_TRUE(env.fastForwardBy(200));
    EXPECT_EQ(dialogs.calls.back(), "preferences 3");

    EXPECT_FALSE(click(own("/out?_TARGET:_BOLT_ACTION_IE_")));
    EXPECT_EQ(opened, std::vector<std::string>{own("/out?")});

    EXPECT_FALSE(click(own("/page_TARGET:_BOLT_ACTION_GUTS_")));
    ASSERT_TRUE(env.fastForwardBy(200));
    EXPECT_EQ(centrePane().location(), own("/page"));
}

TEST_F(PaneActionsTest, PagesCannotCloseThePaneAndAHiddenWindowNavigatesNothing) {
    bool cancel = false;
    desktop.panes()[2]->listener->windowClosing(cancel);
    EXPECT_TRUE(cancel);

    desktop.surface().hide(); // in the tray
    ASSERT_FALSE(desktop.surface().visible);
    EXPECT_FALSE(click("http://h/plain"));
    EXPECT_FALSE(click("http://h/p?_TARGET:_BOLT_ACTION_ENTER_ZIP_=90210"));
    EXPECT_EQ(profile.GetProfileStringDecoded("Setup", "ZIPCode", ""), "10001");
}

// The program's own outside links pass the same check: one that carries an action runs it.
TEST_F(PaneActionsTest, OutsideLinksCarryingAnActionRunIt) {
    window->OpenExternal("http://h/p?_TARGET:_BOLT_ACTION_CHANGE_LOCATION_");
    window->OpenExternal("ftp://h/file.txt");
    window->OpenExternal("http://h/fine");
    ASSERT_TRUE(env.fastForwardBy(200));
    EXPECT_EQ(dialogs.calls, std::vector<std::string>{"locations"});
    EXPECT_EQ(opened, std::vector<std::string>{"http://h/fine"});

    // The tray's menu opens its links while the window is hidden.
    desktop.surface().hide();
    window->OpenExternal("http://h/from-the-tray");
    EXPECT_EQ(opened.back(), "http://h/from-the-tray");
}

TEST_F(PaneActionsTest, AFailedPageGivesWayToTheLocalFailurePage) {
    fakes::FakeBrowserPane& centre = *desktop.panes()[0];
    fakes::FakeBrowserPane& bottom = *desktop.panes()[1];
    window->ShowPage("http://h/tab?x=1");
    ASSERT_TRUE(env.fastForwardBy(100));
    ASSERT_EQ(centre.location(), "http://h/tab?x=1");

    // A frame of the page failed: the page stays.
    centre.listener->navigateError("http://ads.invalid/frame", 404);
    EXPECT_EQ(centre.location(), "http://h/tab?x=1");
    // The page itself failed (its query may differ).
    centre.listener->navigateError("http://H/tab?x=2", 500);
    EXPECT_EQ(centre.location(), window->LocalPage("center_failed.html"));
    // The failure page itself missing does not loop.
    const size_t tries = centre.navigations.size();
    centre.listener->navigateError(window->LocalPage("center_failed.html"), -6);
    EXPECT_EQ(centre.navigations.size(), tries);

    bottom.listener->navigateError("http://h/strip", 503);
    EXPECT_EQ(bottom.location(), window->LocalPage("bot_default.html"));
    const size_t bottomTries = bottom.navigations.size();
    bottom.listener->navigateError(window->LocalPage("bot_default.html"), -6);
    EXPECT_EQ(bottom.navigations.size(), bottomTries);
}

TEST_F(PaneActionsTest, AFinishedTabPageTakesTheKeysAndBringsTheBottomStrip) {
    fakes::FakeBrowserPane& centre = *desktop.panes()[0];
    fakes::FakeBrowserPane& bottom = *desktop.panes()[1];
    ASSERT_TRUE(env.fastForwardBy(1000));
    bottom.finishLoad();
    ASSERT_TRUE(env.fastForwardBy(100));
    ASSERT_TRUE(bottom.isBusy); // the strip queued by the start, behind no centre page
    bottom.finishLoad();
    ASSERT_EQ(window->activeTabName(), "_TAB_LIVE_");
    // The live view's own loading page brings nothing.
    const size_t bottomBefore = bottom.navigations.size();
    centre.navigate(window->LocalPage("center_loading.html"), 0);
    centre.finishLoad();
    EXPECT_EQ(centre.focusRequests, 0);
    ASSERT_TRUE(env.fastForwardBy(100));
    EXPECT_EQ(bottom.navigations.size(), bottomBefore);

    const size_t bottomLoads = bottom.navigations.size();
    window->SelectTab("_TAB_FORECAST_");
    ASSERT_TRUE(env.fastForwardBy(100));
    centre.finishLoad();
    EXPECT_EQ(centre.focusRequests, 1);
    ASSERT_TRUE(env.fastForwardBy(100));
    ASSERT_EQ(bottom.navigations.size(), bottomLoads + 1);
    EXPECT_EQ(bottom.location(), profile.GetProfileString("Design", "BottomURL"));
}

} // namespace

namespace {

TEST_F(PaneActionsTest, APopupLinkOpensItsOwnWindowAndALiveLinkThereBringsTheLiveView) {
    const std::string popupLink = own("/radar?_TARGET:_EXT_WIN&_cx=300&_cy=200&_title=My+Title&");
    bool modalWhileOpen = false;
    std::vector<bool> followed;
    desktop.popupWhileOpen = [&](fakes::FakeWebPopup& popup) {
        modalWhileOpen = window->modalDialogOpen();
        followed.push_back(!popup.page.requestNavigation("http://h/radar?frame=2"));
        followed.push_back(!popup.page.requestNavigation("http://h/site_TARGET:_BOLT_ACTION_IE_"));
        followed.push_back(!popup.page.requestNavigation("http://h/x?_TARGET:_BOLT_ACTION_MENU_"));
        followed.push_back(!popup.page.requestNavigation("http://h/back?_TARGET:_RETURN_LIVE"));
    };
    window->SelectTab("_TAB_FORECAST_");
    centrePane().listener->loadStarted(); // the spinner turns
    ASSERT_GT(spinnerFramesIn(2 * ui::LoadingAnimation::kFrameMs), 0u);

    EXPECT_FALSE(click(popupLink));
    ASSERT_TRUE(env.fastForwardBy(200));

    ASSERT_EQ(desktop.popups.size(), 1u);
    const fakes::FakeWebPopup& popup = *desktop.popups[0];
    EXPECT_EQ(popup.shape.size, (platform::Size{300, 200}));
    EXPECT_EQ(popup.shape.title, "My Title");
    ASSERT_FALSE(popup.page.navigations.empty());
    EXPECT_EQ(popup.page.navigations[0].url, popupLink);
    EXPECT_FALSE(popup.page.navigations[0].cancelled);
    EXPECT_TRUE(modalWhileOpen);
    // An ordinary link is followed; an outside one opens in the browser; the window's own
    // actions do not run from the popup; the live link ends it.
    EXPECT_EQ(followed, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(opened, std::vector<std::string>{"http://h/site"});
    EXPECT_TRUE(popup.ended);

    EXPECT_FALSE(window->modalDialogOpen());
    EXPECT_EQ(window->activeTabName(), "_TAB_LIVE_");
    EXPECT_TRUE(desktop.surface().visible);
    EXPECT_EQ(spinnerFramesIn(2 * ui::LoadingAnimation::kFrameMs), 0u);
}

TEST_F(PaneActionsTest, APopupTheUserClosesChangesNothingBehindIt) {
    window->SelectTab("_TAB_FORECAST_");
    ASSERT_EQ(window->activeTabName(), "_TAB_FORECAST_");
    EXPECT_FALSE(click(own("/p?_TARGET:_BOLT_ACTION_BOLT_WINDOW_")));
    ASSERT_TRUE(env.fastForwardBy(200));
    ASSERT_EQ(desktop.popups.size(), 1u);
    EXPECT_EQ(desktop.popups[0]->shape.size, (platform::Size{400, 400}));
    EXPECT_EQ(window->activeTabName(), "_TAB_FORECAST_");
    EXPECT_FALSE(window->modalDialogOpen());

    // Without a desktop that can show one, the link still only cancels.
    desktop.failWebPopups = true;
    EXPECT_FALSE(click(own("/p?_TARGET:_EXT_WIN")));
    ASSERT_TRUE(env.fastForwardBy(200));
    EXPECT_EQ(window->activeTabName(), "_TAB_FORECAST_");
    EXPECT_FALSE(window->modalDialogOpen());
}

// The spinner turns while the centre or weather-window page loads, but not for the bottom strip
// nor while the service is known to be out of reach.
TEST_F(PaneActionsTest, TheSpinnerTurnsWhileACentreOrWeatherWindowPageLoads) {
    fakes::FakeBrowserPane& centre = *desktop.panes()[0];
    fakes::FakeBrowserPane& bottom = *desktop.panes()[1];
    fakes::FakeBrowserPane& side = *desktop.panes()[2];
    data::PublishConnectionStatus(0);
    const int64_t someFrames = 3 * ui::LoadingAnimation::kFrameMs;
    for (fakes::FakeBrowserPane* pane : {&centre, &side}) {
        pane->listener->loadStarted();
        EXPECT_GT(spinnerFramesIn(500), 0u);
        pane->listener->loadStopped();
        EXPECT_EQ(spinnerFramesIn(someFrames), 0u);
    }
    bottom.listener->loadStarted();
    EXPECT_EQ(spinnerFramesIn(someFrames), 0u);
    for (int status : {-9, -2}) {
        data::PublishConnectionStatus(status);
        centre.listener->loadStarted();
        EXPECT_EQ(spinnerFramesIn(someFrames), 0u) << status;
    }
}

TEST_F(PaneActionsTest, TheFirstWeatherWindowPageBringsTheBottomStripLaterTheNextOnesAtOnce) {
    fakes::FakeBrowserPane& bottom = *desktop.panes()[1];
    fakes::FakeBrowserPane& side = *desktop.panes()[2];
    ASSERT_TRUE(env.fastForwardBy(1000));
    const std::string strip = profile.GetProfileString("Design", "BottomURL"); // the design's
    auto bottomRequests = [&] {
        const auto n = std::count_if(bottom.navigations.begin(), bottom.navigations.end(),
                                     [&](const auto& n) { return n.url == strip; });
        bottom.finishLoad(); // a busy strip would hold the next page back
        return n;
    };
    auto load = [&](const std::string& url) {
        side.navigate(url, 0);
        side.finishLoad();
    };
    // Whatever the start queued for the strip has gone out.
    desktop.panes()[0]->finishLoad();
    for (int i = 0; i < 3; ++i) {
        bottom.finishLoad();
        ASSERT_TRUE(env.fastForwardBy(100));
    }
    const auto before = bottomRequests();
    // The local loading page counts for nothing.
    load(window->LocalPage("WxWindow_loading.html"));
    ASSERT_TRUE(env.fastForwardBy(6000));
    EXPECT_EQ(bottomRequests(), before);

    load("http://h/weather-window.html");
    ASSERT_TRUE(env.fastForwardBy(4900));
    EXPECT_EQ(bottomRequests(), before);
    ASSERT_TRUE(env.fastForwardBy(200));
    EXPECT_EQ(bottomRequests(), before + 1);

    load("http://h/weather-window.html?again");
    ASSERT_TRUE(env.fastForwardBy(100));
    EXPECT_EQ(bottomRequests(), before + 2);
}

} // namespace

namespace {

class NoWebEngineTest : public testing_support::MainWindowFixture {
protected:
    Dialogs dialogs;
};

// Without the web engine the window cannot be made: the user is offered the engine's download
// page and the home page, then told the program ends.
TEST_F(NoWebEngineTest, TheUserIsOfferedTheDownloadsAndTheProgramEnds) {
    const std::string site = data::Hosts().website;
    struct Case {
        int answer;
        std::vector<std::string> opened;
    };
    for (const Case& c : {Case{0, {site + "/downloadie.asp"}}, Case{1, {site + "/"}},
                          Case{platform::kChoiceClosed, {}}}) {
        SCOPED_TRACE(c.answer);
        desktop.failPaneCreation = true;
        desktop.choiceAnswer = c.answer;
        desktop.choiceDialogs.clear();
        desktop.messages.shown.clear();
        opened.clear();
        watchBrowser();
        window = std::make_unique<ui::CAltoviewDlg>(env.loop, profile, desktop, &dialogs, options);
        EXPECT_FALSE(window->Create());
        ASSERT_EQ(desktop.choiceDialogs.size(), 1u);
        EXPECT_EQ(desktop.choiceDialogs[0].caption, "Nimbolt");
        EXPECT_EQ(desktop.choiceDialogs[0].buttons.size(), 2u);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(desktop.messages.texts(),
                  std::vector<std::string>{"Can not create required resources, exit now"});
        window.reset();
    }
}

TEST(NoIEDlgTest, OnlyWebAddressesAreOpened) {
    fakes::FakeDesktop desktop;
    std::vector<std::string> opened;
    auto open = [&](const std::string& url) { opened.push_back(url); };
    desktop.choiceAnswer = 0;
    EXPECT_EQ(ui::CNoIEDlg(desktop, "", open).DoModal(), 5);
    EXPECT_EQ(ui::CNoIEDlg(desktop, "ftp://site.example", open).DoModal(), 5);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(ui::CNoIEDlg(desktop, "https://site.example", open).DoModal(), 5);
    EXPECT_EQ(opened.size(), 1u);
    opened.clear();
    desktop.choiceAnswer = platform::kChoiceClosed;
    EXPECT_EQ(ui::CNoIEDlg(desktop, "http://site.example", open).DoModal(), 4);
    EXPECT_TRUE(opened.empty());
}

} // namespace

namespace {

// The engine fails only when the centre pane is first shown (it is loaded then): the same
// dialog, and the program ends. A failed side pane alone is not fatal.
TEST_F(PaneActionsTest, AWebEngineThatFailsLaterEndsTheProgramAfterTheDialog) {
    desktop.choiceAnswer = 1;
    desktop.panes()[1]->listener->paneFailed();
    EXPECT_TRUE(desktop.choiceDialogs.empty());
    EXPECT_FALSE(window->exiting());

    desktop.panes()[0]->listener->paneFailed();
    ASSERT_EQ(desktop.choiceDialogs.size(), 1u);
    EXPECT_EQ(opened, std::vector<std::string>{data::Hosts().website + "/"});
    EXPECT_EQ(desktop.messages.texts().back(), "Can not create required resources, exit now");
    EXPECT_TRUE(window->exiting());
}

} // namespace

namespace {

// The action links of the service's Help page as (label, address resolved against the page).
std::vector<std::pair<std::string, std::string>> helpLinks(const std::string& base) {
    httplib::Client client(base);
    const auto reply = client.Get("/Pages/help.html");
    std::vector<std::pair<std::string, std::string>> links;
    if (!reply || reply->status != 200)
        return links;
    const std::string& page = reply->body;
    for (std::size_t at = page.find("<a class=\"act\""); at != std::string::npos;
         at = page.find("<a class=\"act\"", at + 1)) {
        const std::size_t href = page.find("href=\"", at) + 6;
        std::string address = page.substr(href, page.find('"', href) - href);
        for (std::size_t amp; (amp = address.find("&amp;")) != std::string::npos;)
            address.replace(amp, 5, "&");
        const std::size_t labelAt = page.find('>', href) + 1;
        const std::string label = page.substr(labelAt, page.find("</a>", labelAt) - labelAt);
        if (!address.starts_with("javascript:"))
            address = base + "/Pages/" + address;
        links.emplace_back(label, address);
    }
    return links;
}

} // namespace

// Every action link on the Help page does what its label says, as the program reads it; the
// ones that open a dialog open the one named.
TEST_F(PaneActionsTest, EveryHelpLinkLandsWhereItsLabelSays) {
    struct Landing {
        const char* label;
        PageActionKind kind;
        std::string value = {}; // the tab, ZIP code, or the end of the address passed on
        std::string station = {};
        int page = 0;
    };
    const Landing landings[] = {
        {"Forecast tab", PageActionKind::SetTab, "_TAB_FORECAST_"},
        {"Preferences: alerts", PageActionKind::Preferences, "", "", 3},
        {"Open in your browser", PageActionKind::OpenOutside, "/Pages/outside.html?from=help"},
        {"Radar window", PageActionKind::WebPopup, "_title=Nimbolt+Radar&"},
        {"Change location", PageActionKind::ChangeLocation},
        {"Go live: 90210", PageActionKind::GoLive, "90210", "KLAX"},
        {"Menu", PageActionKind::Menu},
        {"Live weather", PageActionKind::Live},
        {"Print this page", PageActionKind::None},
    };
    const auto links = helpLinks(server.baseUrl());
    ASSERT_EQ(links.size(), std::size(landings));
    for (const auto& [label, address] : links) {
        SCOPED_TRACE(label + ": " + address);
        const auto landing = std::find_if(std::begin(landings), std::end(landings),
                                          [&](const Landing& l) { return label == l.label; });
        ASSERT_NE(landing, std::end(landings)) << "a link no one expects";
        const ui::PageAction action = ui::ParsePageAction(address);
        EXPECT_EQ(action.kind, landing->kind);
        EXPECT_TRUE(action.value.ends_with(landing->value)) << action.value;
        EXPECT_EQ(action.station, landing->station);
        EXPECT_EQ(action.page, landing->page);
    }
    EXPECT_EQ(ui::ParsePopupArgs(links[3].second).title, "Nimbolt Radar");

    // Clicked in the centre pane: the preferences open at the alerts page.
    const auto alerts = std::find_if(
        links.begin(), links.end(), [](const auto& l) { return l.first == "Preferences: alerts"; });
    ASSERT_NE(alerts, links.end());
    EXPECT_FALSE(click(alerts->second));
    ASSERT_TRUE(env.fastForwardBy(200));
    EXPECT_EQ(dialogs.calls, std::vector<std::string>{"preferences 3"});
}
