// The main window's behaviour on virtual time, with the desktop faked and a real service.
#include "app/CommandLine.h"
#include "data/ServerHosts.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "server/update/UpdateFeed.h"
#include "settings/ProgramFolder.h"
#include "settings/RegistryHelpers.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/TestServer.h"
#include "tests/support/fakes/FakeDesktop.h"
#include "tests/update/UpdateFixture.h"
#include "ui/AltoviewDlg.h"
#include "ui/skin/SkinFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::Point;
using ui::CAltoviewDlg;

class RecordingDialogs : public ui::DialogLauncher {
public:
    bool Preferences(int page) override {
        calls.push_back("preferences " + std::to_string(page));
        if (onPreferences)
            onPreferences();
        return true;
    }
    bool Locations(const std::string&) override {
        calls.push_back("locations");
        if (onLocations)
            onLocations(); // the user's choice, as the dialog stores it
        return true;
    }
    bool InstallWizard(const std::string&) override {
        calls.push_back("wizard");
        return true;
    }
    bool UpgradeOffer(const std::string& url) override {
        calls.push_back("upgrade");
        upgradeUrl = url;
        return takeUpgrade;
    }
    std::string upgradeUrl;
    bool takeUpgrade = false; // the user presses the offer's "Upgrade now"
    std::vector<std::string> calls;
    std::function<void()> onLocations;
    std::function<void()> onPreferences;
};

class MainWindowTest : public testing_support::MainWindowFixture {
protected:
    // Starts the window the way the program does, with this start mode.
    void start(int startMode = 1) { startWindow(startMode, dialogs); }
    fakes::FakeSurface& surface() { return desktop.surface(); }
    // Whether the addresses the window sends say the user is active ("$$UA9$$").
    std::string userActiveSent() {
        std::string text = "$$UA9$$";
        window->TargetAgent().SubstituteKeywords(text);
        return text;
    }

    // The service's design is refused, so the design stored by the test stays in force.
    void keepStoredDesign() { ASSERT_TRUE(server.override({{"kind", "design"}, {"body", "-"}})); }
    void liveStartShowsTheStrip(bool designAfterShow);

    RecordingDialogs dialogs;
};

TEST_F(MainWindowTest, UserStartShowsTheFullDisplayAtOnce) {
    keepStoredDesign(); // the default tabs, not the service's design
    const std::string mask = ui::skin::ProgramFile(data::kLocalMaskFile);
    platform::MemoryCanvas picture(940, 715, platform::rgb(255, 255, 255));
    picture.fillRect({0, 0, 10, 10}, platform::rgb(0, 0, 0));
    desktop.imageDecoder.add(mask, picture);
    const std::string bars[] = {ui::skin::ProgramFile(data::kLocalLeftNavbarFile),
                                ui::skin::ProgramFile(data::kLocalTopNavbarFile)};
    for (const std::string& bar : bars)
        desktop.imageDecoder.add(bar, platform::MemoryCanvas(40, 20));
    start(1);
    ASSERT_TRUE(env.fastForwardBy(100));
    // Shaped once: decoding the mask and building the region is the start's costliest step.
    const auto& decoded = desktop.imageDecoder.requests;
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), mask), 1);
    for (const std::string& bar : bars) // and the bars decoded once
        EXPECT_EQ(std::count(decoded.begin(), decoded.end(), bar), 1) << bar;
    EXPECT_TRUE(surface().mask && !surface().mask->empty());
    EXPECT_TRUE(surface().visible);
    EXPECT_EQ(surface().windowSize, (platform::Size{940, 715}));
    EXPECT_TRUE(window->requestContext().fullDisplayActive);
    EXPECT_TRUE(window->startup().over());
    EXPECT_EQ(surface().tooltips.size(), 15u + 10u + 10u); // its own and the default tabs'
    EXPECT_FALSE(surface().presented.empty());
}

// The values written while the window was made land on disk after the first tick, once the
// window is up: every start lands them at its first tick, whatever that tick decided, and once.
TEST_F(MainWindowTest, TheStartsValuesLandAtTheFirstTickAfterTheWindowShowed) {
    const struct {
        int mode;
        bool shown; // at the first tick
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        int landed = 0;
        bool visibleWhenLanded = false;
        options.landStartWrites = [&] {
            ++landed;
            visibleWhenLanded = surface().visible;
        };
        start(c.mode);
        EXPECT_EQ(landed, 0) << c.mode;
        ASSERT_TRUE(env.fastForwardBy(10));
        EXPECT_EQ(landed, 1) << c.mode;
        EXPECT_EQ(visibleWhenLanded, c.shown) << c.mode;
        ASSERT_TRUE(env.fastForwardBy(3000)); // later ticks land nothing
        EXPECT_EQ(landed, 1) << c.mode;
        window.reset();
    }
}

// A start phase that a tray click (or a hand-over) ends before the first tick, and an exit
// before it, land the values at once: they never wait in a batch that holds the store.
TEST_F(MainWindowTest, TheStartsValuesLandWhenTheStartPhaseOrTheProgramEndsBeforeTheFirstTick) {
    const struct {
        const char* name;
        int mode;
        std::function<void()> end;
    } cases[] = {
        {"a tray click", 0, [&] { desktop.tray().click(); }},
        {"the exit", 1, [&] { window->handleMessage(app::kMsgExitProgram, 0, 0); }},
    };
    for (const auto& c : cases) {
        int landed = 0;
        options.landStartWrites = [&] { ++landed; };
        start(c.mode);
        c.end();
        EXPECT_EQ(landed, 1) << c.name;
        ASSERT_TRUE(env.fastForwardBy(3000));
        EXPECT_EQ(landed, 1) << c.name;
        window.reset();
    }
}

// What the start leaves until its first display is decided begins then, once: after the window
// was shown, or at the first tick that left it in the tray, or at a tray click before that tick;
// never on an exit before it.
TEST_F(MainWindowTest, TheStartsDeferredWorkBeginsOnceTheFirstDisplayIsDecided) {
    const struct {
        const char* name;
        int mode;
        std::function<void()> before; // before the first tick
        int told;
        bool visibleWhenTold;
    } cases[] = {
        {"shown at once", 1, [] {}, 1, true},
        {"into the tray", 2, [] {}, 1, false},
        {"a tray click", 0, [&] { desktop.tray().click(); }, 1, true},
        {"the exit", 1, [&] { window->handleMessage(app::kMsgExitProgram, 0, 0); }, 0, false},
    };
    for (const auto& c : cases) {
        int told = 0;
        bool visibleWhenTold = false;
        options.startDecided = [&] {
            ++told;
            visibleWhenTold = surface().visible;
        };
        start(c.mode);
        EXPECT_EQ(told, 0) << c.name;
        c.before();
        ASSERT_TRUE(env.fastForwardBy(3000));
        EXPECT_EQ(told, c.told) << c.name;
        EXPECT_EQ(visibleWhenTold, c.visibleWhenTold) << c.name;
        window.reset();
    }
}

// A start that shows the window holds its web panes back until the first live data came, a
// second at most; a start into the tray holds nothing.
TEST_F(MainWindowTest, AStartThatShowsTheWindowHoldsTheWebPanesUntilLiveDataCame) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    const struct {
        int mode;
        bool serverGone;
        int holds;
        bool liveDataWhenReleased;
    } cases[] = {{1, false, 1, true}, {2, false, 0, false}, {1, true, 1, false}};
    for (const auto& c : cases) {
        if (c.serverGone)
            server.stop();
        bool released = false, liveDataWhenReleased = false;
        desktop.onWebPanesReleased = [&] {
            released = true;
            liveDataWhenReleased = window && window->shownObservation().receivedAt > 0;
        };
        desktop.webPaneHolds = 0;
        start(c.mode);
        if (c.serverGone) {
            ASSERT_TRUE(env.fastForwardBy(900));
            EXPECT_TRUE(desktop.webPanesHeld);
        }
        ASSERT_TRUE(env.fastForwardBy(3000));
        EXPECT_EQ(desktop.webPaneHolds, c.holds) << c.mode << c.serverGone;
        EXPECT_FALSE(desktop.webPanesHeld) << c.mode << c.serverGone;
        EXPECT_EQ(released, c.holds > 0) << c.mode << c.serverGone;
        EXPECT_EQ(liveDataWhenReleased, c.liveDataWhenReleased) << c.mode << c.serverGone;
        window.reset();
    }
}

TEST_F(MainWindowTest, TrayStartNeverShowsTheWindow) {
    start(2);
    ASSERT_TRUE(env.fastForwardBy(5000));
    EXPECT_FALSE(surface().visible);
    EXPECT_EQ(surface().shows, 0);
    EXPECT_FALSE(window->requestContext().fullDisplayActive);
    EXPECT_TRUE(desktop.tray().shown);
    EXPECT_EQ(desktop.tray().tip, "Live Nimbolt");
}

// The count of runs that cleaned up an older installation is read as its number whatever form it
// was stored in (one left encoded by an older writer or vederiv-reg too), and written plain.
TEST_F(MainWindowTest, TheCleanUpCountsRunsStoredInEitherForm) {
    for (const bool encoded : {false, true}) {
        SCOPED_TRACE(encoded ? "encoded" : "plain");
        profile.WriteProfileStringEncoded("Reg", "WXID", "12345");
        if (encoded)
            profile.WriteProfileStringEncoded("Reg", "MBC", "1");
        else
            profile.WriteProfileString("Reg", "MBC", "1");
        int cleanups = 0;
        options.oldInstallCleanup = [&] { ++cleanups; };
        start(2);
        ASSERT_TRUE(env.fastForwardBy(3 * 60 * 1000));
        EXPECT_EQ(cleanups, 1);
        EXPECT_EQ(profile.GetProfileString("Reg", "MBC"), "2");
        window.reset();
    }
}

TEST_F(MainWindowTest, LogonStartWaitsForDataOrGivesUpAfterTenMinutes) {
    profile.WriteProfileInt("Options", "FullDisplay", 0);
    start(0);
    ASSERT_TRUE(env.fastForwardBy(5000));
    EXPECT_FALSE(surface().visible); // "FullDisplay" 0: the tray only
    EXPECT_TRUE(window->startup().over());
}

TEST_F(MainWindowTest, LogonStartShowsOnceConnectedAndLiveDataArrived) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(0);
    ASSERT_TRUE(env.fastForwardBy(3000));
    EXPECT_TRUE(surface().visible);
    EXPECT_TRUE(liveDataShown());
}

TEST_F(MainWindowTest, LogonStartWithoutServerDecidesAfterSixHundredTicks) {
    server.stop();
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(0);
    ASSERT_TRUE(env.fastForwardBy(590 * 1000));
    EXPECT_FALSE(window->startup().over());
    ASSERT_TRUE(env.fastForwardBy(20 * 1000));
    EXPECT_TRUE(window->startup().over());
    EXPECT_FALSE(surface().visible); // nothing reachable: minimised to the tray
}

TEST_F(MainWindowTest, StoredPositionIsPulledOntoTheScreenAndWrittenBack) {
    profile.WriteProfileInt("Setup", "x", 5000);
    profile.WriteProfileInt("Setup", "y", 5000);
    desktop.fakeScreen.area = {0, 0, 640, 480}; // smaller than the floor of 800 × 600
    start(1);
    EXPECT_EQ(profile.GetProfileInt("Setup", "x", -1), 0);
    EXPECT_EQ(profile.GetProfileInt("Setup", "y", -1), 0);
    desktop.fakeScreen.area = {0, 0, 1280, 1024};
    profile.WriteProfileInt("Setup", "x", 5000);
    profile.WriteProfileInt("Setup", "y", -30);
    window.reset();
    start(1);
    EXPECT_EQ(profile.GetProfileInt("Setup", "x", -1), 480);
    EXPECT_EQ(profile.GetProfileInt("Setup", "y", -1), 0);
}

TEST_F(MainWindowTest, DraggingMovesTheWindowButNotForJitter) {
    start(1);
    ASSERT_TRUE(env.fastForwardBy(100));
    const Point before = surface().topLeft;
    surface().pressLeft({500, 30});
    surface().moveMouse({503, 33}, true); // within 3 pixels: ignored
    EXPECT_EQ(surface().topLeft, before);
    surface().moveMouse({560, 80}, true);
    EXPECT_EQ(surface().topLeft, (Point{before.x + 60, before.y + 50}));
    surface().releaseLeft({560, 80});
    surface().moveMouse({600, 120});
    EXPECT_EQ(surface().topLeft, (Point{before.x + 60, before.y + 50}));
}

// A desktop that places windows itself (Wayland) takes the drag from a press on the background,
// and the places it reports (none it would tell) never replace the stored one.
TEST_F(MainWindowTest, WhereTheDesktopPlacesWindowsItDragsThemAndTheStoredPlaceStays) {
    desktop.fakeScreen.area = {0, 0, 1280, 1024};
    profile.WriteProfileInt("Setup", "x", 300);
    profile.WriteProfileInt("Setup", "y", 200);
    start(1);
    ASSERT_TRUE(env.fastForwardBy(100));
    surface().placeable = false;
    const size_t moves = surface().moves.size();

    const platform::Rect area = ui::drawing::MakeHotAreas()[0].rect;
    surface().pressLeft({(area.left + area.right) / 2, (area.top + area.bottom) / 2});
    surface().releaseLeft({(area.left + area.right) / 2, (area.top + area.bottom) / 2});
    EXPECT_EQ(surface().systemMoves, 0); // a control is pressed, not dragged

    surface().pressLeft({500, 30});
    EXPECT_EQ(surface().systemMoves, 1);
    surface().moveMouse({560, 80}, true);
    EXPECT_EQ(surface().moves.size(), moves); // the program places nothing itself
    surface().listener->moved({0, 0});        // all the desktop says of the new place
    surface().releaseLeft({560, 80});
    EXPECT_EQ(profile.GetProfileInt("Setup", "x", -1), 300);
    EXPECT_EQ(profile.GetProfileInt("Setup", "y", -1), 200);
}

TEST_F(MainWindowTest, OnlyTheLastDeferredActionRuns) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(1);
    window->ArmDeferredAction(ui::DeferredAction::Locations);
    window->handleMessage(platform::kMsgCommand, ui::kCmdAbout, 0); // the preferences' sixth page
    ASSERT_TRUE(env.fastForwardBy(1000));
    EXPECT_EQ(dialogs.calls, std::vector<std::string>{"preferences 5"});
}

TEST_F(MainWindowTest, TenFailedChecksTellTheUserInTheTip) {
    server.stop();
    start(2);
    ASSERT_TRUE(env.runUntilIdle()); // the first check fails
    // Each "Enable" from the menu checks again.
    for (int i = 1; i < 9; ++i) {
        window->handleMessage(platform::kMsgCommand, ui::kCmdEnable, 0);
        ASSERT_TRUE(env.runUntilIdle());
    }
    EXPECT_EQ(desktop.tray().tip.find("Click to Enable!"), std::string::npos);
    window->handleMessage(platform::kMsgCommand, ui::kCmdEnable, 0);
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(desktop.tray().tip, "Live Nimbolt: Click to Enable!");
}

TEST_F(MainWindowTest, DisableAndEnable) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(1);
    ASSERT_TRUE(env.fastForwardBy(2000));
    window->handleMessage(platform::kMsgCommand, ui::kCmdDisable, 0);
    EXPECT_EQ(desktop.tray().tip, "Live Nimbolt, Click for Details! Disabled: Click to Enable!");
    // Switched off, the window asks the service for nothing.
    const size_t asked = server.requests().size();
    ASSERT_TRUE(env.fastForwardBy(30 * 60 * 1000));
    EXPECT_EQ(server.requests().size(), asked);
    const size_t before = server.requestsTo("/WxDataIsapi/WxDataIsapi.cgi?GetData60&");
    window->handleMessage(platform::kMsgCommand, ui::kCmdEnable, 0);
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(server.requestsTo("/WxDataIsapi/WxDataIsapi.cgi?GetData60&"), before + 1);
}

TEST_F(MainWindowTest, LiveValuesTurnToDashesAfterTwoHoursWithoutData) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(1); // shown (a hidden, dormant window skips this work)
    ASSERT_TRUE(env.fastForwardBy(1000));
    ASSERT_TRUE(liveDataShown());
    const data::Observation& observation = window->shownObservation();
    EXPECT_NE(observation.temperature.text(), "--");
    server.stop(); // no more data from now on
    ASSERT_TRUE(env.fastForwardBy(7140 * 1000));
    EXPECT_NE(observation.temperature.text(), "--");
    ASSERT_TRUE(env.fastForwardBy(120 * 1000));
    for (int i = 0; i < data::kSavedObservationValues; ++i)
        EXPECT_EQ(observation.textAt(i), "--") << i;
    EXPECT_FALSE(observation.temperature.value()); // nothing left to show in the tray
}

TEST_F(MainWindowTest, DormantWithoutMouseMovesAndAwakeOnTheNextMove) {
    start(1);
    ASSERT_TRUE(env.fastForwardBy(1000));
    ASSERT_FALSE(window->requestContext().dormant);
    ASSERT_TRUE(env.fastForwardBy(60 * 1000));
    EXPECT_TRUE(window->requestContext().dormant); // the design's default: 60 s
    surface().moveMouse({300, 300});
    EXPECT_FALSE(window->requestContext().dormant);
}

TEST_F(MainWindowTest, BottomPageStuckBehindABusyPaneGetsANewPane) {
    keepStoredDesign(); // a design arrival would queue its own bottom page
    start(1);
    ASSERT_TRUE(env.fastForwardBy(1000));
    // The bottom pane is still loading its first page (the fake stays busy until told).
    fakes::FakeBrowserPane* oldBottom = desktop.panes()[1];
    ASSERT_TRUE(oldBottom->isBusy);
    const int panesBefore = desktop.panesCreated;
    window->QueueBottom("http://example.invalid/bottom"); // waiting since the window showed
    ASSERT_TRUE(env.fastForwardBy(58 * 1000));
    EXPECT_EQ(desktop.panesCreated, panesBefore);
    ASSERT_TRUE(env.fastForwardBy(2 * 1000));
    ASSERT_EQ(desktop.panesCreated, panesBefore + 1);
    fakes::FakeBrowserPane* newBottom = desktop.panes().back();
    EXPECT_TRUE(newBottom->visible);
    ASSERT_TRUE(env.fastForwardBy(100));
    EXPECT_EQ(newBottom->location(), "http://example.invalid/bottom");
    // The new pane reports to the window like the old one: a failed page gives way.
    newBottom->failLoad(503);
    EXPECT_EQ(newBottom->location(), window->LocalPage("bot_default.html"));
}

// A start on the live tab collapses the centre pane onto its own loading page, which nobody
// asked for and which a collapsed pane may never finish: the bottom strip takes the design's
// page without waiting for it, whether the design came before the window showed or after. A
// page the user turns to still goes first.
TEST_F(MainWindowTest, OnALiveStartTheBottomStripLoadsWithoutWaitingForTheCentre) {
    liveStartShowsTheStrip(false);
}
TEST_F(MainWindowTest, OnALiveStartTheBottomStripTakesADesignThatCameAfterTheWindowShowed) {
    liveStartShowsTheStrip(true);
}

void MainWindowTest::liveStartShowsTheStrip(bool designAfterShow) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001"); // else the tab shows a page
    // The first design reply is refused: the window shows without one.
    if (designAfterShow) {
        ASSERT_TRUE(server.override({{"kind", "design"}, {"body", "-"}, {"times", "1"}}));
    }
    start(1);
    fakes::FakeBrowserPane* centre = desktop.panes()[0];
    fakes::FakeBrowserPane* bottom = desktop.panes()[1];
    const std::string loading = "/Local/bot_loading.html";
    // The strip's own loading page loads at once, as a local page does.
    const auto settle = [&] {
        for (int i = 0; i < 3; ++i) {
            if (bottom->isBusy && bottom->location().ends_with(loading))
                bottom->finishLoad();
            ASSERT_TRUE(env.fastForwardBy(1000));
        }
    };
    settle();
    if (designAfterShow) {
        EXPECT_TRUE(bottom->location().ends_with(loading)) << bottom->location();
        window->handleMessage(data::kMsgDirectoryArrived, 1, 0); // which asks for the design
        settle();
    }
    ASSERT_EQ(centre->location(), window->LocalPage("center_loading.html"));
    EXPECT_TRUE(centre->isBusy);
    const std::string strip = server.baseUrl() + "/Pages/bottom.html";
    EXPECT_EQ(bottom->location(), strip);

    bottom->finishLoad();
    window->ShowPage("http://example.invalid/asked");
    window->QueueBottom(strip);
    ASSERT_TRUE(env.fastForwardBy(1000));
    EXPECT_EQ(centre->location(), "http://example.invalid/asked");
    const size_t stripLoads = bottom->navigations.size();
    ASSERT_TRUE(env.fastForwardBy(1000));
    EXPECT_EQ(bottom->navigations.size(), stripLoads); // behind the asked-for page
    centre->finishLoad();
    ASSERT_TRUE(env.fastForwardBy(100));
    EXPECT_EQ(bottom->navigations.size(), stripLoads + 1);
}

// Timer 215 wakes the program every 30 ms, so it runs only while a queued page can start: one
// page per tick as before, and nothing at all in the tray or once every page has started.
TEST_F(MainWindowTest, TheNavigationPumpRunsOnlyWhileAPageCanStart) {
    const auto pumpArmed = [&] {
        return env.loop.hasTimer(window->id(), ui::kTimerNavigationPump);
    };
    const auto finishLoads = [&] {
        for (fakes::FakeBrowserPane* pane : desktop.panes())
            if (pane->isBusy)
                pane->finishLoad();
    };
    start(2);
    ASSERT_TRUE(env.fastForwardBy(5000));
    EXPECT_FALSE(pumpArmed());
    window->QueueCentre("http://example.invalid/centre");
    window->QueueWeatherWindow("http://example.invalid/td");
    EXPECT_FALSE(pumpArmed()); // pages wait while the program lives in the tray

    window->ShowFullDisplay(true); // also queues the bottom page
    EXPECT_TRUE(pumpArmed());
    fakes::FakeBrowserPane* centre = desktop.panes()[0];
    fakes::FakeBrowserPane* weatherWindow = desktop.panes()[2];
    const size_t weatherWindowBefore = weatherWindow->navigations.size();
    ASSERT_TRUE(env.fastForwardBy(CAltoviewDlg::kPumpTickMs));
    ASSERT_EQ(centre->navigations.size(), 1u);
    EXPECT_EQ(centre->navigations[0].url, "http://example.invalid/centre");
    EXPECT_EQ(weatherWindow->navigations.size(), weatherWindowBefore); // the next tick's turn
    ASSERT_TRUE(env.fastForwardBy(CAltoviewDlg::kPumpTickMs));
    ASSERT_EQ(weatherWindow->navigations.size(), weatherWindowBefore + 1);
    EXPECT_EQ(weatherWindow->navigations.back().url, "http://example.invalid/td");

    // The bottom page waits, ticking, behind the busy centre pane; then the pump stops.
    fakes::FakeBrowserPane* bottom = desktop.panes()[1];
    const size_t bottomBefore = bottom->navigations.size();
    ASSERT_TRUE(env.fastForwardBy(10 * CAltoviewDlg::kPumpTickMs));
    EXPECT_TRUE(pumpArmed());
    EXPECT_EQ(bottom->navigations.size(), bottomBefore);
    finishLoads();
    ASSERT_TRUE(env.fastForwardBy(CAltoviewDlg::kPumpTickMs));
    EXPECT_EQ(bottom->navigations.size(), bottomBefore + 1);
    EXPECT_FALSE(pumpArmed());

    window->Minimise(); // a page queued in the tray starts when the window shows again
    window->QueueCentre("http://example.invalid/later");
    EXPECT_FALSE(pumpArmed());
    finishLoads();
    window->ShowFullDisplay(true);
    ASSERT_TRUE(env.fastForwardBy(CAltoviewDlg::kPumpTickMs));
    EXPECT_EQ(centre->navigations.back().url, "http://example.invalid/later");
}

TEST_F(MainWindowTest, CloseWithoutATrayKeepsTheWindowReachable) {
    desktop.trayAvailable = false;
    profile.WriteProfileInt("Options", "TaskbarOption", 2);
    start(1);
    ASSERT_TRUE(env.fastForwardBy(100));
    const int hidesBefore = surface().hides;
    surface().requestClose();
    EXPECT_TRUE(surface().minimised);
    EXPECT_EQ(surface().hides, hidesBefore); // minimised, never hidden
}

TEST_F(MainWindowTest, CloseWithATrayHidesForTaskbarOptionsOtherThanAlways) {
    profile.WriteProfileInt("Options", "TaskbarOption", 2);
    start(1);
    ASSERT_TRUE(env.fastForwardBy(100));
    const int hidesBefore = surface().hides;
    surface().requestClose();
    EXPECT_FALSE(surface().visible);
    EXPECT_EQ(surface().hides, hidesBefore + 1);
}

} // namespace

namespace {

TEST_F(MainWindowTest, LoadingAnimationPlaysOnlyWhileConnected) {
    desktop.imageDecoder.add(ui::skin::ProgramFile(data::kLocalBackgroundFile),
                             platform::MemoryCanvas(940, 715, platform::rgb(30, 90, 200)));
    start(1);
    ASSERT_TRUE(env.fastForwardBy(2000)); // connected to the service
    // The share link's text ends under the spinner: stopping it shows the text whole again.
    const platform::Rect spinner = ui::LoadingAnimation::kRect;
    const auto underSpinner = [&] {
        std::vector<platform::Color> pixels;
        for (int y = spinner.top; y < spinner.bottom; ++y)
            for (int x = spinner.left; x < spinner.right; ++x)
                pixels.push_back(surface().screen.pixel(x, y));
        return pixels;
    };
    const auto before = underSpinner();
    window->handleMessage(ui::kMsgLoadingAnimation, 1, 0);
    EXPECT_EQ(spinnerFramesIn(3 * ui::LoadingAnimation::kFrameMs), 3u);
    const auto& presented = surface().presented; // the counter presents its own region too
    EXPECT_NE(std::find(presented.end() - 3, presented.end(), spinner), presented.end());
    EXPECT_NE(underSpinner(), before);
    window->handleMessage(ui::kMsgLoadingAnimation, 0, 0);
    EXPECT_EQ(underSpinner(), before);
    EXPECT_EQ(spinnerFramesIn(3 * ui::LoadingAnimation::kFrameMs), 0u);

    data::PublishConnectionStatus(-9); // not while the service is out of reach
    window->handleMessage(ui::kMsgLoadingAnimation, 1, 0);
    EXPECT_EQ(spinnerFramesIn(3 * ui::LoadingAnimation::kFrameMs), 0u);
}

// A window minimised or hidden paints nothing, so neither the spinner nor the download counter
// (timer 233) keeps a timer running; both come back when the window shows again.
TEST_F(MainWindowTest, AHiddenWindowRunsNoRepaintTimer) {
    // A stored design that shows the counter, over the local background.
    keepStoredDesign();
    profile.WriteProfileInt("Design", "StartCount", 1000);
    profile.WriteProfileInt("Design", "EndCount", 2000);
    desktop.imageDecoder.add(ui::skin::ProgramFile(data::kLocalBackgroundFile),
                             platform::MemoryCanvas(940, 715));
    start(1);
    ASSERT_TRUE(env.fastForwardBy(2000));
    constexpr int64_t kTick = ui::drawing::CBoltDrawingTotalDownload::kPeriodMs;
    const auto countersDrawn = [&] { return desktop.textsDrawnEndingWith("Downloads"); };
    size_t counted = countersDrawn();
    ASSERT_TRUE(env.fastForwardBy(kTick));
    ASSERT_GT(countersDrawn(), counted); // it ticks

    window->CloseToTray(); // minimised: the desktop keeps it in the taskbar by default
    ASSERT_TRUE(surface().minimised);
    // A page still loading (minimising stopped the panes' own pages).
    window->handleMessage(ui::kMsgLoadingAnimation, 1, 0);
    ASSERT_TRUE(env.fastForwardBy(kTick));
    counted = countersDrawn();
    // Hidden, the window sleeps between its minutely work: in ten minutes it wakes fewer times
    // than the counter alone would need (the spinner's frames would need thousands).
    constexpr int64_t kTenMinutes = 10 * 60 * 1000;
    const int64_t end = env.clock.nowMs() + kTenMinutes;
    int wakeUps = 0;
    for (int64_t due = env.loop.nextDeadline(); due >= 0 && due <= end && wakeUps < 10000;
         due = env.loop.nextDeadline(), ++wakeUps)
        ASSERT_TRUE(env.fastForwardBy(std::max<int64_t>(due - env.clock.nowMs(), 1)));
    EXPECT_LT(wakeUps, kTenMinutes / kTick);
    EXPECT_EQ(spinnerFramesIn(kTick), 0u);
    EXPECT_EQ(countersDrawn(), counted);

    window->ShowFullDisplay(true);
    counted = countersDrawn();
    EXPECT_GT(spinnerFramesIn(kTick), 0u);
    EXPECT_GT(countersDrawn(), counted);
}

} // namespace

namespace {

TEST_F(MainWindowTest, DraggingOverAHotAreaDoesNotMoveTheWindow) {
    start(1);
    ASSERT_TRUE(env.fastForwardBy(100));
    const platform::Rect area = ui::drawing::MakeHotAreas()[0].rect;
    const Point inside{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    const Point before = surface().topLeft;
    surface().pressLeft(inside);
    surface().moveMouse({inside.x + 30, inside.y}, true); // still over the area
    EXPECT_EQ(surface().topLeft, before);
    EXPECT_EQ(surface().standardCursor, platform::StandardCursor::Hand);
}

} // namespace

namespace {

TEST_F(MainWindowTest, ExitCancelsOpenDialogsAndEndsWithinTheWaitLimit) {
    start(1);
    ASSERT_TRUE(env.fastForwardBy(1000));
    window->handleMessage(app::kMsgExitProgram, 0, 0);
    EXPECT_EQ(desktop.modalDialogsClosed, 1);
    EXPECT_FALSE(desktop.tray().shown);
    EXPECT_EQ(profile.GetProfileInt("Options", "CheckInstance", -1), 0);
    // The window ends at the first exit tick, as no fetch is running.
    ASSERT_TRUE(env.fastForwardBy(ui::kExitTickMs));
    EXPECT_EQ(window->exitTicks(), 2);
    EXPECT_FALSE(env.loop.hasTimer(window->id(), ui::kTimerExit));
}

} // namespace

namespace {

using ui::kTimerStartup;

platform::Point centreOf(const platform::Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The window's controls as a user clicks them: a press and a release over each hot area.
TEST_F(MainWindowTest, ClicksOnTheHotAreasRunTheirActions) {
    struct Row {
        int type;
        std::function<void()> check;
    };
    const std::vector<Row> rows{
        {0, [this] { EXPECT_EQ(dialogs.calls, std::vector<std::string>{"locations"}); }},
        {2,
         [this] {
             EXPECT_TRUE(surface().minimised);
             EXPECT_FALSE(window->requestContext().fullDisplayActive);
             EXPECT_EQ(window->lastUserAction(), 1);
         }},
        {3, [this] { EXPECT_FALSE(surface().visible); }}, // "TaskbarOption" 2
        {4,
         [this] {
             ASSERT_EQ(desktop.popupMenu.shown.size(), 1u);
             EXPECT_EQ(desktop.popupMenu.shown[0].items[0].id, ui::kCmdAbout); // the full menu
         }},
        {5,
         [this] {
             EXPECT_EQ(window->activeTabName(), "_TAB_UNKOWN_");
             EXPECT_EQ(centrePane().location(), "http://example.com/station?id=7");
             EXPECT_EQ(centrePane().geometry(), CAltoviewDlg::kCentrePaneRect);
             EXPECT_FALSE(weatherWindowPane().isVisible());
         }},
        {9, [this] { EXPECT_EQ(window->activeTabName(), "_TAB_FORECAST_"); }},
        {8, [this] { EXPECT_EQ(window->activeTabName(), "_TAB_FORECAST_"); }},
        {12, [this] { EXPECT_EQ(window->activeTabName(), "_TAB_UNKOWN_"); }},
        {13,
         [this] {
             EXPECT_EQ(opened, std::vector<std::string>{"http://example.com/share?from=7"});
         }},
        {14, [this] { EXPECT_EQ(window->activeTabName(), "_TAB_LIVE_"); }},
    };
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    profile.WriteProfileInt("Options", "TaskbarOption", 2);
    for (const Row& row : rows) {
        SCOPED_TRACE("hot area " + std::to_string(row.type));
        window.reset();
        dialogs.calls.clear();
        desktop.popupMenu.shown.clear();
        opened.clear();
        watchBrowser();
        start(1);
        serveDesignWith({{kDesignShareLink, "http://example.com/share?from=7"},
                         {kDesignStationPage, "http://example.com/station?id=7"}});
        ASSERT_TRUE(env.fastForwardBy(100));
        window->SelectTab("_TAB_HELP_");
        const Point at = centreOf(ui::drawing::MakeHotAreas()[row.type].rect);
        surface().pressLeft(at);
        surface().releaseLeft(at);
        ASSERT_TRUE(env.fastForwardBy(300)); // deferred actions, posted messages, the pump
        row.check();
    }
}

TEST_F(MainWindowTest, OpenedLinksCarryTheUsersKeywords) {
    profile.WriteProfileStringEncoded("Web", "color", "blue");
    watchBrowser();
    start(1);
    serveDesignWith(
        {{kDesignShareLink,
          "http://example.com/share?z=$$ZIPCODE$$&c=_KRS_color_KRE_&_KWS_seen=1_KWE_"}});
    ASSERT_TRUE(env.fastForwardBy(100));
    const Point share = centreOf(ui::drawing::MakeHotAreas()[13].rect);
    surface().pressLeft(share);
    surface().releaseLeft(share);
    ASSERT_TRUE(env.fastForwardBy(300));
    EXPECT_EQ(opened, std::vector<std::string>{"http://example.com/share?z=-1&c=blue&"});
    EXPECT_EQ(profile.GetProfileStringDecoded("Web", "seen"), "1");
}

TEST_F(MainWindowTest, AHotAreaActsOnlyWhereTheButtonIsReleased) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(1);
    ASSERT_TRUE(env.fastForwardBy(100));
    const Point minimise = centreOf(ui::drawing::MakeHotAreas()[2].rect);
    surface().pressLeft(minimise);
    surface().releaseLeft({600, 600}); // slid off the button
    EXPECT_FALSE(surface().minimised);
    EXPECT_EQ(window->lastUserAction(),
              0); // a press on a hot area is not a press on the background
    surface().pressLeft({600, 600});
    EXPECT_EQ(window->lastUserAction(), 11);
    surface().releaseLeft({600, 600});
    EXPECT_FALSE(surface().minimised);
    EXPECT_TRUE(surface().visible);
}

TEST_F(MainWindowTest, ARightPressOnTheMenuButtonOpensTheMenu) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(1);
    ASSERT_TRUE(env.fastForwardBy(100));
    surface().pressRight({600, 600}); // the background has no menu
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_TRUE(desktop.popupMenu.shown.empty());
    desktop.popupMenu.choices = {ui::kCmdMinimise};
    surface().pressRight(centreOf(ui::drawing::MakeHotAreas()[4].rect));
    EXPECT_EQ(surface().standardCursor, platform::StandardCursor::Hand);
    ASSERT_TRUE(env.runUntilIdle());
    ASSERT_EQ(desktop.popupMenu.shown.size(), 1u);
    EXPECT_TRUE(surface().minimised); // the menu's commands reach the window
}

// Logos open their click address with the point inside the logo; only web addresses open.
TEST_F(MainWindowTest, LogoClicksOpenTheirAddressOutside) {
    struct Row {
        const char* brandUrl;
        const char* affiliateUrl;
        Point click;
        std::vector<std::string> opened;
    };
    const std::vector<Row> rows{
        {"http://example.com/brand?id=1",
         "",
         {680, 70},
         {"http://example.com/brand?id=1&x=5&y=11"}},
        {"", "HTTP://example.com/aff?", {50, 360}, {"HTTP://example.com/aff?x=9&y=7"}},
        {"file:///etc/passwd?a=1", "", {680, 70}, {}},
        {"javascript:alert(1)", "", {680, 70}, {}},
    };
    keepStoredDesign();
    platform::MemoryCanvas logo(91, 34);
    desktop.imageDecoder.add("/skins/brand.png", logo);
    desktop.imageDecoder.add("/skins/affiliate.png", logo);
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    profile.WriteProfileString("Design", "BrandImageFile", "/skins/brand.png");
    profile.WriteProfileString("Design", "AffiliateLogoFile", "/skins/affiliate.png");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.brandUrl + std::string(row.affiliateUrl));
        profile.WriteProfileString("Design", "BrandClickURL", row.brandUrl);
        profile.WriteProfileString("Design", "AffiliateClick", row.affiliateUrl);
        window.reset();
        opened.clear();
        watchBrowser();
        start(1);
        ASSERT_TRUE(env.fastForwardBy(100));
        const Point before = surface().topLeft;
        surface().moveMouse(row.click);
        EXPECT_EQ(surface().standardCursor, platform::StandardCursor::Hand);
        surface().pressLeft(row.click);
        surface().moveMouse({row.click.x + 1, row.click.y + 1}, true);
        surface().releaseLeft(row.click);
        EXPECT_EQ(surface().topLeft, before); // no drag over a logo
        EXPECT_EQ(opened, row.opened);
    }
}

TEST_F(MainWindowTest, PrivateMessagesRedrawAndSelectHelp) {
    desktop.imageDecoder.add("/opt/nimbolt/Local/background60.jpg",
                             platform::MemoryCanvas(940, 715));
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(1);
    ASSERT_TRUE(env.fastForwardBy(100));
    surface().presented.clear();
    EXPECT_EQ(window->handleMessage(ui::kMsgRedrawData, 0, 0), -1);
    EXPECT_FALSE(surface().presented.empty()); // the data area reached the screen again
    window->handleMessage(ui::kMsgSelectHelp, 0, 0);
    EXPECT_EQ(window->activeTabName(), "_TAB_HELP_");
}

TEST_F(MainWindowTest, TooltipsFollowTheSettingWhenItIsReloaded) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(1);
    ASSERT_TRUE(env.fastForwardBy(100));
    ASSERT_TRUE(surface().tooltipsEnabled);
    dialogs.onPreferences = [&] { profile.WriteProfileInt("Options", "VisualToolTip", 0); };
    window->ArmDeferredAction(ui::DeferredAction::Preferences);
    ASSERT_TRUE(env.fastForwardBy(200));
    EXPECT_FALSE(surface().tooltipsEnabled);
}

TEST_F(MainWindowTest, TheWindowHasTheProgramIconFromTheStart) {
    platform::MemoryCanvas icon(32, 32);
    icon.fillRect(icon.bounds(), 0x00FF00);
    desktop.imageDecoder.add("/opt/nimbolt/res/icon128.png", icon);
    start(2);
    ASSERT_TRUE(surface().icon.has_value());
    EXPECT_EQ(surface().icon->pixel(16, 16), 0x00FF00u);
}

TEST_F(MainWindowTest, UserActiveAfterAUserStartOrUseOfTheMouse) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    for (const int mode : {1, 0, 2}) {
        SCOPED_TRACE("start mode " + std::to_string(mode));
        window.reset();
        start(mode);
        ASSERT_TRUE(env.fastForwardBy(100));
        EXPECT_EQ(userActiveSent(), mode == 1 ? "1" : "0");
        surface().moveMouse({600, 600});
        EXPECT_EQ(userActiveSent(), "1");
    }
}

// A tray click while the start-up timer still waits ends the start phase as the timer would.
TEST_F(MainWindowTest, ATrayClickDuringTheStartPhaseEndsIt) {
    server.stop(); // a logon start that waits for the service
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(0);
    ASSERT_TRUE(env.fastForwardBy(5000));
    ASSERT_TRUE(env.loop.hasTimer(window->id(), kTimerStartup));
    desktop.tray().click();
    EXPECT_TRUE(surface().visible);
    EXPECT_EQ(userActiveSent(), "1");
    EXPECT_TRUE(window->startup().over());
    EXPECT_FALSE(env.loop.hasTimer(window->id(), kTimerStartup));
    EXPECT_TRUE(env.loop.hasTimer(window->id(), ui::kTimerMinute));
    EXPECT_EQ(weatherWindowPane().location(), window->LocalPage("WxWindow_loading.html"));
    // The tray icon is put back after five minutes, as the desktop's tray may have lost it.
    const int shows = desktop.tray().shows;
    ASSERT_TRUE(env.fastForwardBy(300 * 1000));
    EXPECT_GT(desktop.tray().shows, shows);
}

// Without a ZIP code the window could only wait: the first showing asks for the place, and the
// weather of the place chosen follows.
TEST_F(MainWindowTest, AFirstStartWithoutAPlaceAsksForOne) {
    dialogs.onLocations = [&] {
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "60601");
        profile.WriteProfileStringEncoded("CurrentStation", "StationID", "");
    };
    start(1);
    ASSERT_TRUE(env.fastForwardBy(300));
    EXPECT_EQ(dialogs.calls, std::vector<std::string>{"locations"});
    ASSERT_TRUE(env.fastForwardBy(2000));
    EXPECT_EQ(window->requestContext().zipCode, "60601");
    EXPECT_GE(server.requestsTo("/WxDataIsapi/WxDataIsapi.cgi?GetData60&"), 1u);
    bool asked = false;
    for (const std::string& request : server.requests())
        asked |= request.find("ZipCode=60601") != std::string::npos;
    EXPECT_TRUE(asked);
    EXPECT_TRUE(liveDataShown());
    EXPECT_EQ(desktop.tray().tip, "Live Nimbolt, Click for Details!");
    EXPECT_GT(profile.GetProfileInt("Options", "LocChangeTime", 0), 0);

    window->Minimise(); // shown again: the place is known now, and asked for only once anyway
    window->ShowFullDisplay(true);
    ASSERT_TRUE(env.fastForwardBy(300));
    EXPECT_EQ(dialogs.calls.size(), 1u);
}

// Until a place is known the window is named after the program in the taskbar and the window
// list, also when the user cancels the first location dialog.
TEST_F(MainWindowTest, AWindowWithoutAPlaceKeepsTheProgramsName) {
    start(1);
    ASSERT_TRUE(env.fastForwardBy(300));
    EXPECT_EQ(dialogs.calls, std::vector<std::string>{"locations"});
    EXPECT_EQ(surface().title, "Nimbolt");
    ASSERT_TRUE(env.fastForwardBy(5000));
    window->Minimise();
    window->ShowFullDisplay(true);
    ASSERT_TRUE(env.fastForwardBy(300));
    EXPECT_EQ(surface().title, "Nimbolt");
}

TEST_F(MainWindowTest, AStartWithAPlaceDoesNotAsk) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(1);
    ASSERT_TRUE(env.fastForwardBy(1000));
    EXPECT_TRUE(dialogs.calls.empty());
}

} // namespace

namespace {

// The exit closes an open dialog; what follows the dialog must not start the data again.
TEST_F(MainWindowTest, AnExitWhileTheLocationDialogIsOpenRestartsNothing) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(1);
    ASSERT_TRUE(env.fastForwardBy(1000));
    size_t asked = 0;
    dialogs.onLocations = [&] {
        window->handleMessage(app::kMsgExitProgram, 0, 0);
        asked = server.requests().size();
    };
    window->ArmDeferredAction(ui::DeferredAction::Locations);
    ASSERT_TRUE(env.fastForwardBy(200));
    ASSERT_EQ(dialogs.calls, std::vector<std::string>{"locations"});
    EXPECT_EQ(server.requests().size(), asked); // nothing fetched after the dialog
    ASSERT_TRUE(env.fastForwardBy(ui::kExitTickMs));
    EXPECT_EQ(window->exitTicks(), 2); // nothing to wait for
}

// A dialog asked for just before the exit would hold the program in its own loop.
TEST_F(MainWindowTest, NoDialogOpensOnceTheExitBegan) {
    start(1); // no ZIP code: the location dialog is due 100 ms after the window shows
    ASSERT_TRUE(env.fastForwardBy(20));
    window->handleMessage(app::kMsgExitProgram, 0, 0);
    ASSERT_TRUE(env.fastForwardBy(ui::kExitTickMs));
    EXPECT_TRUE(dialogs.calls.empty());
}

// A design that announces 7.1: the offer waits for its chance, then the page opens once.
TEST_F(MainWindowTest, AManualOfferWaitsForItsChancesThenOpensTheUpgradePage) {
    update::UpgradeOfferWaiting() = false;
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(1);
    ASSERT_TRUE(env.fastForwardBy(20000));
    ASSERT_TRUE(window->startup().over());
    profile.WriteProfileStringEncoded("Web", "color", "blue");
    // Its address carries a keyword marker, replaced before the page opens.
    serveDesignWith(
        {{kDesignNewVersion, "7.1"},
         {kDesignNewVersionUrl, server.baseUrl() + "/Upgrade/Upgrade.aspx?c=_KRS_color_KRE_&"},
         {kDesignUpgradeMode, "0"}});
    EXPECT_TRUE(update::UpgradeOfferWaiting());
    EXPECT_EQ(server.requestsTo("/Updates/"), 0u); // nothing downloads by itself
    profile.WriteProfileInt("Design", "UpgradeCount", 3);
    for (int count : {2, 1}) {
        window->ShowFullDisplay(true);
        ASSERT_TRUE(env.fastForwardBy(1000));
        EXPECT_EQ(profile.GetProfileInt("Design", "UpgradeCount", 0), count);
    }
    EXPECT_TRUE(dialogs.calls.empty());
    window->ShowFullDisplay(true);
    ASSERT_TRUE(env.fastForwardBy(1000));
    EXPECT_EQ(dialogs.calls, std::vector<std::string>{"upgrade"});
    EXPECT_EQ(dialogs.upgradeUrl, server.baseUrl() + "/Upgrade/Upgrade.aspx?c=blue&RegID=" +
                                      settings::ReadClientNumber(profile, false) +
                                      "&CurVersion=6.07&NewVersion=7.1&_cy=400");
    EXPECT_FALSE(update::UpgradeOfferWaiting());
    EXPECT_EQ(profile.GetProfileInt("Design", "UpgradeCount", 0), 5);

    // While another dialog is open the offer is not shown, yet it counts as shown.
    window->handleMessage(data::kMsgDesignReady, 0, 0);
    dialogs.onPreferences = [&] {
        ASSERT_TRUE(window->modalDialogOpen());
        profile.WriteProfileInt("Design", "UpgradeCount", 1);
        window->handleMessage(platform::kMsgCommand, ui::kCmdUpgrade, 0);
        ASSERT_TRUE(env.fastForwardBy(1000));
    };
    window->handleMessage(platform::kMsgCommand, ui::kCmdAbout, 0);
    ASSERT_TRUE(env.fastForwardBy(200));
    EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"upgrade", "preferences 5"}));
    EXPECT_FALSE(update::UpgradeOfferWaiting());
    EXPECT_EQ(profile.GetProfileInt("Design", "UpgradeCount", 0), 5);
}

// The installer the upgrade started wrote its mark in the update folder (it runs on its own:
// waited for, within bounds, then reaped).
void expectInstallerRan(const testing_support::TempDir& folder) {
    const std::string mark = folder.file("installer-ran.txt");
    EXPECT_TRUE(testing_support::WaitUntil(
        [&] { return testing_support::ReadFile(mark) == "ran installer-ran.txt\n"; }, 10000));
    for (int i = 0; i < 100 && ::waitpid(-1, nullptr, WNOHANG) == 0; ++i)
        ::usleep(20000);
}

// What the user was told of an upgrade, in order.
std::vector<std::string> UpgradeBalloons(const fakes::FakeTray& tray) {
    std::vector<std::string> texts;
    for (const auto& balloon : tray.balloons)
        if (balloon.title == "Nimbolt Update")
            texts.push_back(balloon.text);
    return texts;
}

// The user takes the offer and waits: the upgrade server's list and files come one a second,
// each step told in a balloon, then the signed installer runs once and the program ends.
TEST_F(MainWindowTest, TakingTheOfferDownloadsWithProgressThenInstallsAndEnds) {
    update::UpgradeOfferWaiting() = false;
    update::InstallerStarted() = false;
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    // The service's design offers 6.5, below the automatic floor: only the user can take it.
    ASSERT_TRUE(server.control("/_control/design", "version=6.5"));
    testing_support::TempDir folder;
    options.updateFolder = folder.path();
    start(1);
    ASSERT_TRUE(env.fastForwardBy(1000));
    ASSERT_TRUE(update::UpgradeOfferWaiting());
    dialogs.takeUpgrade = true;
    window->handleMessage(platform::kMsgCommand, ui::kCmdUpgrade, 0);
    ASSERT_TRUE(env.fastForwardBy(200));
    ASSERT_EQ(dialogs.calls, std::vector<std::string>{"upgrade"});
    ASSERT_FALSE(UpgradeBalloons(desktop.tray()).empty()); // the download began
    std::vector<std::string> titles;
    for (int second = 0; second < 10 && !window->exiting(); ++second) {
        ASSERT_TRUE(env.fastForwardBy(1000));
        if (titles.empty() || titles.back() != surface().title)
            titles.push_back(surface().title);
    }
    EXPECT_EQ(UpgradeBalloons(desktop.tray()),
              (std::vector<std::string>{
                  "Downloading Nimbolt 6.5 ...", "Downloading Nimbolt 6.5: 0 of 2 files",
                  "Downloading Nimbolt 6.5: 1 of 2 files",
                  "Nimbolt 6.5 is downloaded. Nimbolt closes to install it."}));
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Nimbolt - downloading the new version: 0 of 2 files",
                                        "Nimbolt - downloading the new version: 1 of 2 files",
                                        "Nimbolt - downloading the new version: 2 of 2 files"}));
    EXPECT_TRUE(window->exiting());
    EXPECT_EQ(server.requestsTo("/Updates/list.aspx?Magic=47&RegNum="), 1u);
    expectInstallerRan(folder);
}

// An upgrade the user asked for that comes to nothing says so once, plainly, and the program
// goes on: a list that never comes, a list nobody signed and the signed list of an older
// version replayed; nothing of a list that cannot be verified is fetched.
TEST_F(MainWindowTest, ATakenOfferThatFailsIsToldAndTheProgramGoesOn) {
    const std::string notDownloaded =
        "Nimbolt 7.1 could not be downloaded and installed. Nimbolt goes on as it is.";
    const std::string notVerified = "The update to Nimbolt 7.1 could not be verified and was "
                                    "not installed. Nimbolt goes on as it is.";
    struct Case {
        const char* what;
        std::multimap<std::string, std::string> override;
        std::string told;
    };
    const Case cases[] = {
        {"no list",
         {{"kind", "updates"}, {"status", "503"}, {"body", "Service busy"}},
         notDownloaded},
        {"unsigned list",
         {{"kind", "updates"},
          {"body", update_testing::ListText(server.baseUrl(), "7.1", server.now + 3600)}},
         notVerified},
        {"older signed list",
         {{"kind", "updates"},
          {"body", vederiv::SignUpdateList(
                       update_testing::ListText(server.baseUrl(), "7.0", server.now + 3600))}},
         notVerified},
    };
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    ASSERT_TRUE(server.control("/_control/design", "version=7.1"));
    testing_support::TempDir folder;
    options.updateFolder = folder.path();
    start(1);
    ASSERT_TRUE(env.fastForwardBy(1000));
    ASSERT_EQ(profile.GetProfileString("Design", "NewVersion"), "7.1");
    dialogs.takeUpgrade = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        update::InstallerStarted() = false;
        ASSERT_TRUE(server.control("/_control/reset", ""));
        ASSERT_TRUE(server.override(c.override));
        desktop.tray().balloons.clear();
        window->handleMessage(platform::kMsgCommand, ui::kCmdUpgrade, 0);
        ASSERT_TRUE(env.fastForwardBy(200));
        ASSERT_FALSE(UpgradeBalloons(desktop.tray()).empty()); // the download began
        const auto ended = [&] {
            const auto told = UpgradeBalloons(desktop.tray());
            return told.back().find("could not be") != std::string::npos;
        };
        for (int second = 0; second < 20 && !ended(); ++second)
            ASSERT_TRUE(env.fastForwardBy(1000));
        EXPECT_FALSE(window->exiting());
        EXPECT_EQ(server.requestsTo("/Files/"), 0u);
        EXPECT_EQ(UpgradeBalloons(desktop.tray()),
                  (std::vector<std::string>{"Downloading Nimbolt 7.1 ...", c.told}));
        EXPECT_FALSE(std::filesystem::exists(folder.file("installer-ran.txt")));
        EXPECT_EQ(surface().title.find("downloading"), std::string::npos) << surface().title;
    }
}

// Automatic mode: the files come one per minute, the signed installer runs once, the program
// ends.
TEST_F(MainWindowTest, AnAutomaticUpgradeRunsTheInstallerOnceAndEndsTheProgram) {
    update::InstallerStarted() = false;
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    testing_support::TempDir folder;
    options.updateFolder = folder.path();
    start(1);
    serveDesignWith({{kDesignNewVersion, "7.1"},
                     {kDesignNewVersionUrl, server.baseUrl() + "/Updates/list.aspx?"},
                     {kDesignUpgradeMode, "1"}});
    // It begins by itself: the update list is asked for.
    for (int i = 0; i < 120 && server.requestsTo("/Updates/list.aspx?") == 0; ++i)
        ASSERT_TRUE(env.fastForwardBy(1000));
    ASSERT_EQ(server.requestsTo("/Updates/list.aspx?Magic=47&RegNum="), 1u);
    for (int minute = 0; minute < 8 && !window->exiting(); ++minute)
        ASSERT_TRUE(env.fastForwardBy(60000));
    EXPECT_TRUE(window->exiting());
    EXPECT_EQ(server.requestsTo("/Updates/list.aspx?Magic=47&RegNum="), 1u);
    EXPECT_EQ(server.requestsTo("/Files/"), 2u);
    expectInstallerRan(folder);
}

// A program the package manager installed never replaces its own files: a newer version, offered
// or automatic, is told as coming through the package manager, and no list, file or installer
// is fetched or started. The offer page, which leads to an installer, does not open.
TEST_F(MainWindowTest, APackagedProgramLeavesNewVersionsToThePackageManager) {
    const struct {
        const char* mode; // automatic, or an offer
        int startMode;
    } cases[] = {{"1", 2}, {"0", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        update::InstallerStarted() = false;
        update::UpgradeOfferWaiting() = false;
        testing_support::TempDir programDir;
        testing_support::WriteFile(programDir.file("packaged"), "deb\n");
        testing_support::TempDir folder;
        options.updateFolder = folder.path();
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
        profile.WriteProfileInt("Design", "UpgradeCount", 1);
        start(c.startMode);
        settings::SetProgramFolder(programDir.path());
        serveDesignWith({{kDesignNewVersion, "7.1"},
                         {kDesignNewVersionUrl, server.baseUrl() + "/Updates/list.aspx?"},
                         {kDesignUpgradeMode, c.mode}});
        ASSERT_TRUE(env.fastForwardBy(1000));
        if (c.startMode == 2)
            desktop.tray().click(); // the window shows: the offer's last chance has come
        else
            window->handleMessage(platform::kMsgCommand, ui::kCmdUpgrade, 0);
        for (int minute = 0; minute < 3 && !window->exiting(); ++minute)
            ASSERT_TRUE(env.fastForwardBy(60000));
        const std::string told = "Nimbolt 7.1 is available. It comes through your package manager "
                                 "with the system's updates; Nimbolt does not replace its own "
                                 "files.";
        std::vector<std::string> texts = UpgradeBalloons(desktop.tray());
        for (const auto& box : desktop.messages.shown)
            texts.push_back(box.text);
        EXPECT_EQ(texts, std::vector<std::string>{told});
        EXPECT_TRUE(dialogs.calls.empty());
        EXPECT_FALSE(window->exiting());
        EXPECT_EQ(server.requestsTo("/Updates/"), 0u);
        EXPECT_EQ(server.requestsTo("/Files/"), 0u);
        EXPECT_FALSE(update::InstallerStarted());
        desktop.tray().balloons.clear();
        desktop.messages.shown.clear();
        window.reset();
        settings::SetProgramFolder("/opt/nimbolt");
    }
}

} // namespace

namespace {

// The exit waits for the workers of the data objects. A worker whose request hangs on the
// service must not stop virtual time here, so these tests step the exit timer by hand.
class ExitWaitTest : public MainWindowTest {
protected:
    static constexpr const char* kFullRequest = "/WxDataIsapi/WxDataIsapi.cgi?GetData60&";
    static constexpr const char* kCompactRequest = "/WxDataIsapi/WxDataIsapi.cgi?GetCData60&";

    // Handles what is posted meanwhile until `condition` holds (real requests on their way).
    bool settle(const std::function<bool()>& condition) {
        return testing_support::WaitUntil(
            [&] {
                while (env.loop.dispatchOnce()) {
                }
                return condition();
            },
            10000);
    }
    // One exit tick, without waiting for the hung worker.
    void exitTickWithoutWaiting() {
        env.clock.advanceMs(ui::kExitTickMs);
        while (env.loop.dispatchOnce()) {
        }
    }
    bool exitWaits() const { return env.loop.hasTimer(window->id(), ui::kTimerExit); }

    // Starts the exit while one worker hangs; it holds the exit until the service lets go.
    void expectExitWaitsUntilTheServiceLetsGo() {
        window->handleMessage(app::kMsgExitProgram, 0, 0);
        for (int tick = 2; tick <= 4; ++tick) {
            exitTickWithoutWaiting();
            EXPECT_EQ(window->exitTicks(), tick);
            EXPECT_TRUE(exitWaits()) << "tick " << tick;
        }
        server.stop(); // the hung request fails, its worker ends
        ASSERT_TRUE(env.runUntilIdle());
        ASSERT_TRUE(env.fastForwardBy(ui::kExitTickMs));
        EXPECT_FALSE(exitWaits());
        EXPECT_EQ(window->exitTicks(), 5);
    }
};

TEST_F(ExitWaitTest, ExitWaitsForAFetchAskedForAgainWhileItRuns) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(2); // tray only: no polling loop
    ASSERT_TRUE(env.fastForwardBy(2000));
    ASSERT_TRUE(server.override({{"kind", "data"}, {"hang", "1"}, {"times", "1"}}));
    const size_t before = server.requestsTo(kFullRequest);
    window->handleMessage(platform::kMsgCommand, ui::kCmdEnable, 0); // fetches now: hangs
    ASSERT_TRUE(settle([&] { return server.requestsTo(kFullRequest) == before + 1; }));
    // Asked again: waits for the running one, which still hangs.
    window->handleMessage(platform::kMsgCommand, ui::kCmdEnable, 0);
    ASSERT_TRUE(settle([&] { return env.loop.workersInFlight() == 1; }));
    expectExitWaitsUntilTheServiceLetsGo();
}

// The end of the session (a termination signal) leaves at its first, early exit tick: what a
// hung fetch would have brought is not worth keeping the system waiting.
TEST_F(ExitWaitTest, TheEndOfTheSessionDoesNotWaitForAHungFetch) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(2);
    ASSERT_TRUE(env.fastForwardBy(2000));
    ASSERT_TRUE(server.override({{"kind", "data"}, {"hang", "1"}, {"times", "1"}}));
    const size_t before = server.requestsTo(kFullRequest);
    window->handleMessage(platform::kMsgCommand, ui::kCmdEnable, 0); // fetches now: hangs
    ASSERT_TRUE(settle([&] { return server.requestsTo(kFullRequest) == before + 1; }));
    window->handleMessage(platform::kMsgEndSession, 1, ui::kEndSessionCloseApp);
    env.clock.advanceMs(ui::kHurriedExitTickMs);
    while (env.loop.dispatchOnce()) {
    }
    EXPECT_EQ(window->exitTicks(), 2);
    EXPECT_FALSE(exitWaits());
    server.stop(); // lets the hung worker go before the window does
    ASSERT_TRUE(env.runUntilIdle());
}

// The forecast and the warnings fetch on workers of their own, which the exit waits for too.
TEST_F(ExitWaitTest, ExitWaitsForAHungForecast) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(2);
    ASSERT_TRUE(env.fastForwardBy(2000));
    ASSERT_TRUE(server.override({{"kind", "forecast"}, {"hang", "1"}, {"times", "1"}}));
    const size_t before = server.requestsTo("/ForecastIsapi/ForecastIsapi.cgi?");
    window->handleMessage(ui::kMsgLocationChange, 0, 0); // everything is fetched again
    ASSERT_TRUE(settle(
        [&] { return server.requestsTo("/ForecastIsapi/ForecastIsapi.cgi?") == before + 1; }));
    expectExitWaitsUntilTheServiceLetsGo();
}

TEST_F(ExitWaitTest, ExitWaitsForHungWarnings) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(2);
    ASSERT_TRUE(env.fastForwardBy(2000));
    ASSERT_TRUE(server.override({{"kind", "warnings"}, {"hang", "1"}, {"times", "1"}}));
    const size_t before = server.requestsTo("/WxAlerttIsapi/");
    window->handleMessage(ui::kMsgLocationChange, 0, 0); // everything is fetched again
    ASSERT_TRUE(settle([&] { return server.requestsTo("/WxAlerttIsapi/") == before + 1; }));
    expectExitWaitsUntilTheServiceLetsGo();
}

TEST_F(ExitWaitTest, ExitWaitsForThePollingLoop) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(1); // the window shows: the live object polls
    ASSERT_TRUE(env.fastForwardBy(1000));
    ASSERT_TRUE(server.override({{"kind", "compact"}, {"hang", "1"}}));
    const size_t before = server.requestsTo(kCompactRequest);
    // Virtual time moves on up to the next poll, which hangs: from then on it cannot wait for
    // the poll any more, and stands still.
    ASSERT_TRUE(testing_support::WaitUntil(
        [&] {
            env.fastForwardBy(CAltoviewDlg::kPumpTickMs, 50);
            return server.requestsTo(kCompactRequest) == before + 1;
        },
        10000));
    expectExitWaitsUntilTheServiceLetsGo();
}

// A logon start whose servers never answered asks the web site at its last tick: on a worker, so
// a hanging site leaves the window responsive, and the answer decides the first display.
TEST_F(ExitWaitTest, TheStartsLastCheckOfTheSiteRunsOnAWorker) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    ASSERT_TRUE(server.override({{"kind", "check"}, {"status", "500"}, {"body", ""}})); // down
    ASSERT_TRUE(server.override({{"kind", "page"}, {"hang", "1"}, {"times", "1"}}));
    start(0);
    ASSERT_TRUE(env.fastForwardBy(600 * 1000)); // the start phase's first 600 ticks
    ASSERT_FALSE(window->startup().over());
    const size_t before = server.requestsTo("/");
    env.clock.advanceMs(1000); // the last tick asks the site, which hangs
    while (env.loop.dispatchOnce()) {
    }
    ASSERT_TRUE(settle([&] { return server.requestsTo("/") > before; }));
    EXPECT_FALSE(window->startup().over()); // undecided, and the window's thread is free
    window->handleMessage(ui::kMsgRedrawData, 0, 0);
    server.reset(); // the site lets go
    ASSERT_TRUE(settle([&] { return window->startup().over(); }));
}

TEST_F(MainWindowTest, DialogAskedForJustBeforeTheExitNeverOpens) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001"); // no first-start dialog
    start(1);
    ASSERT_TRUE(env.fastForwardBy(1000));
    window->handleMessage(app::kMsgOpenPreferences, 0, 0); // the dialog opens 100 ms later
    window->handleMessage(app::kMsgExitProgram, 0, 0);
    ASSERT_TRUE(env.fastForwardBy(ui::kExitTickMs));
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_FALSE(env.loop.hasTimer(window->id(), ui::kTimerExit));
}

TEST_F(MainWindowTest, ExitDeletesCachedPicturesNotReadForTenDays) {
    struct Case {
        std::string file;
        int daysSinceRead;
        bool kept;
    };
    const Case cases[] = {
        {"back.jpg", 11, false},       {"OLD.JPG", 11, false},  {"Cond157.bmp", 30, false},
        {"skins/deep.Bmp", 11, false}, {"recent.jpg", 9, true}, {"logo.png", 30, true},
        {"notes.jpg.txt", 30, true},
    };
    const std::vector<std::string> folders{isolated.configHome() + "/Nimbolt",
                                           isolated.dataHome() + "/Nimbolt"};
    const int64_t now = env.clock.wallSeconds();
    for (const std::string& folder : folders) {
        ASSERT_TRUE(platform::MakeDirs(folder + "/skins"));
        for (const Case& c : cases) {
            const std::string path = folder + "/" + c.file;
            testing_support::WriteFile(path, "picture");
            const timespec times[2] = {{now - c.daysSinceRead * 86400, 0},
                                       {now - c.daysSinceRead * 86400, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
        }
    }
    // Links lead out of the cache: what they point to is not the program's to delete.
    const std::string outside = isolated.root().file("pictures");
    ASSERT_TRUE(platform::MakeDirs(outside));
    testing_support::WriteFile(outside + "/holiday.jpg", "picture");
    const timespec longAgo[2] = {{now - 100 * 86400, 0}, {now - 100 * 86400, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (outside + "/holiday.jpg").c_str(), longAgo, 0), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (folders[1] + "/linked").c_str()), 0);
    ASSERT_EQ(::symlink((outside + "/holiday.jpg").c_str(), (folders[1] + "/holiday.jpg").c_str()),
              0);

    start(2);
    ASSERT_TRUE(env.fastForwardBy(1000));
    window->handleMessage(app::kMsgExitProgram, 0, 0);
    for (const std::string& folder : folders) {
        for (const Case& c : cases)
            EXPECT_EQ(platform::FileExists(folder + "/" + c.file), c.kept) << folder << c.file;
        EXPECT_TRUE(platform::FileExists(folder + "/skins")); // folders stay
    }
    EXPECT_TRUE(platform::FileExists(outside + "/holiday.jpg"));
}

} // namespace
