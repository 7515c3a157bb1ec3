// What the user sees when the service or the network goes away while the window is open, and
// when they come back: the live mark and the tray tip stop claiming live data, the failure pages
// follow the connection check, and everything returns with the connection. Virtual time, the
// desktop faked, a real service whose faults the test sets.
#include "platform/Messages.h"
#include "settings/CurrentReading.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/fakes/FakeBrowserPane.h"
#include "tests/support/fakes/FakeDesktop.h"
#include "tests/support/fakes/RecordingDialogs.h"
#include "ui/AltoviewDlg.h"
#include "ui/skin/SkinFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

using platform::rgb;

constexpr platform::Color kSkin = rgb(50, 60, 70);
constexpr platform::Color kLiveMark = rgb(4, 5, 6); // where the skin keeps the "LIVE" badge

class ConnectionLossTest : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
        platform::MemoryCanvas skin(940, 715, kSkin);
        skin.fillRect(platform::Rect::fromSize(152, 474, 160, 16), kLiveMark);
        desktop.imageDecoder.add(ui::skin::ProgramFile("Local/background60.jpg"), skin);
        // The stored look stays: the service's design is refused.
        ASSERT_TRUE(server.override({{"kind", "design"}, {"body", "-"}}));
    }
    // A user's start: the window shows the live data of the service.
    void startShown() {
        startWindow(1, dialogs);
        ASSERT_TRUE(env.fastForwardBy(2000));
        ASSERT_TRUE(liveDataShown());
        ASSERT_TRUE(liveMarkShown());
    }
    // The badge where the skin puts it, as the window last presented it.
    bool liveMarkShown() { return desktop.surface().screen.pixel(170, 132) == kLiveMark; }
    bool tipSaysStale() { return desktop.tray().tip.starts_with("Nimbolt: no live data since "); }
    // Every live exchange fails (the connection breaks off before a reply).
    void breakLiveData() {
        for (const char* kind : {"data", "compact"})
            ASSERT_TRUE(server.override({{"kind", kind}, {"truncate", "0"}}));
    }
    // The user asks for the connection again ("Enable"): the window checks at once.
    void check() {
        window->handleMessage(platform::kMsgCommand, ui::kCmdEnable, 0);
        ASSERT_TRUE(env.fastForwardBy(500));
    }
    static bool endsWith(const std::string& text, const std::string& end) {
        return text.ends_with(end);
    }
    // The bottom strip's pane (a stuck one is replaced by a new pane in its place).
    fakes::FakeBrowserPane& strip() const {
        for (fakes::FakeBrowserPane* pane : desktop.panes())
            if (pane->geometry() == ui::CAltoviewDlg::kBottomPaneRect)
                return *pane;
        return bottomPane();
    }

    fakes::RecordingDialogs dialogs;
};

TEST_F(ConnectionLossTest, TheFirstFailedPollEndsTheLiveClaimAndTheNextDataRestoreIt) {
    startShown();
    const std::optional<int> degrees = trayTemperature();
    ASSERT_TRUE(degrees);
    // One poll breaks off; the full requests go on.
    ASSERT_TRUE(server.override({{"kind", "compact"}, {"truncate", "0"}, {"times", "1"}}));
    ASSERT_TRUE(env.fastForwardBy(4000)); // the service asks for a poll every 3 s
    EXPECT_FALSE(liveMarkShown());
    EXPECT_TRUE(tipSaysStale()) << desktop.tray().tip;
    EXPECT_NE(desktop.tray().tip.find(window->shownObservation().timeText), std::string::npos);
    EXPECT_EQ(trayTemperature(), degrees); // the last value stays, told as past

    ASSERT_TRUE(env.fastForwardBy(30000)); // the next full request
    EXPECT_TRUE(liveDataShown());
    EXPECT_TRUE(liveMarkShown());
}

// A click on the tray takes any balloon away and shows the window; while the data cannot be had
// the tip keeps saying since when they are not live.
TEST_F(ConnectionLossTest, AClickOnTheTrayKeepsTheTipOfDataThatAreNotLive) {
    startShown();
    breakLiveData();
    ASSERT_TRUE(env.fastForwardBy(4000));
    ASSERT_TRUE(tipSaysStale()) << desktop.tray().tip;
    desktop.tray().listener->trayClicked(platform::TrayClick::Single);
    ASSERT_TRUE(env.fastForwardBy(1000));
    EXPECT_TRUE(tipSaysStale()) << desktop.tray().tip;
}

// Replies that are refused bring no failure, only silence: data older than the refresh period
// (30 s while the window is used) and the margin are stale.
TEST_F(ConnectionLossTest, LiveDataOverdueByTheRefreshPeriodAndAMarginAreStale) {
    startShown();
    ASSERT_TRUE(server.override({{"kind", "data"}, {"body", "99999|x"}}));
    ASSERT_TRUE(server.override({{"kind", "compact"}, {"body", "9|x"}}));
    // The user keeps using the window (no dormancy, whose period is longer).
    const auto useFor = [this](int seconds) {
        for (int s = 0; s < seconds; s += 10) {
            desktop.surface().moveMouse({400 + s % 20, 600});
            ASSERT_TRUE(env.fastForwardBy(10000));
        }
    };
    useFor(80);
    EXPECT_TRUE(liveMarkShown());
    EXPECT_FALSE(tipSaysStale());
    useFor(20);
    EXPECT_FALSE(liveMarkShown());
    EXPECT_TRUE(tipSaysStale()) << desktop.tray().tip;
}

// Replies that carry no reading are no live data: a ZIP code the service does not know, and a
// station with no observation of the last 90 minutes (the service then sends no readings). A
// reply without wind claims no real-time wind. The next place with readings brings both back.
TEST_F(ConnectionLossTest, RepliesWithoutReadingsOrWindMakeNoLiveClaim) {
    const std::string station = "|New York City Central Park|No recent observation|"
                                "New York City Central Park, NY|1|30|600|KNYC|New York, NY";
    std::string noWind = "63514|10:26:00 AM|12/13/26|71.1";
    for (int i = 3; i < 34; ++i)
        noWind += i == 10 ? "|55" : "|";
    const struct {
        const char* name;
        const char* zip;
        std::string observation, poll; // the service's replies (empty: its own)
        std::string tip;
        bool live;
    } cases[] = {
        {"unknown ZIP code", "00000", "", "", "Nimbolt: no live data for Unknown ZIP code 00000",
         false},
        {"no recent observation", "10001", "63514" + std::string(34, '|') + station, "2||||||3|0",
         "Nimbolt: no live data for New York City Central Park, NY", false},
        {"no wind", "10001", noWind + station, "2|71.1|||||3|0", "Live Nimbolt, Click for Details!",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        server.reset();
        ASSERT_TRUE(server.override({{"kind", "design"}, {"body", "-"}}));
        if (!c.observation.empty()) {
            ASSERT_TRUE(server.override({{"kind", "data"}, {"body", c.observation}}));
            ASSERT_TRUE(server.override({{"kind", "compact"}, {"body", c.poll}}));
        }
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", c.zip);
        startWindow(1, dialogs);
        ASSERT_TRUE(env.fastForwardBy(2000));
        ASSERT_TRUE(window->shownObservation().liveFlag);
        ASSERT_TRUE(env.fastForwardBy(10000)); // polls come and go
        EXPECT_FALSE(liveMarkShown());
        EXPECT_EQ(desktop.tray().tip, c.tip);
        desktop.tray().listener->trayClicked(platform::TrayClick::Single); // no balloon stays
        ASSERT_TRUE(env.fastForwardBy(100));
        EXPECT_EQ(desktop.tray().tip, c.tip);
        const std::optional<settings::CurrentReading> stored =
            settings::LoadCurrentReading(profile);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->live, c.live ? 1 : 0);

        // A place with readings and wind.
        server.reset();
        ASSERT_TRUE(server.override({{"kind", "design"}, {"body", "-"}}));
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "33101");
        env.loop.post(window->id(), ui::kMsgLocationChange);
        ASSERT_TRUE(env.fastForwardBy(5000));
        EXPECT_TRUE(liveDataShown()) << desktop.tray().tip;
        EXPECT_TRUE(liveMarkShown());
        EXPECT_EQ(settings::LoadCurrentReading(profile)->live, 1);
    }
}

TEST_F(ConnectionLossTest, FailurePagesFollowTheConnectionCheckAndGoWhenItIsBack) {
    const struct {
        const char* name;
        std::multimap<std::string, std::string> check; // how the check is answered
        int checks;                                    // how many until the pages show
        bool bottomPage;                               // the strip says "not connected"
    } cases[] = {
        {"error -2", {{"kind", "check"}, {"body", "22|-2"}}, 1, true},
        {"error -1", {{"kind", "check"}, {"body", "22|-1"}}, 1, true},
        {"no answer", {{"kind", "check"}, {"truncate", "0"}}, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        server.reset();
        ASSERT_TRUE(server.override({{"kind", "design"}, {"body", "-"}}));
        startShown();
        breakLiveData();
        ASSERT_TRUE(server.override(c.check));
        for (int i = 1; i < c.checks; ++i)
            check();
        EXPECT_FALSE(endsWith(centrePane().location(), "/Local/center_failed.html"));
        check();
        EXPECT_TRUE(tipSaysStale() || desktop.tray().tip.ends_with(": Click to Enable!"))
            << desktop.tray().tip;
        EXPECT_FALSE(liveMarkShown());
        EXPECT_TRUE(endsWith(centrePane().location(), "/Local/center_failed.html"))
            << centrePane().location();
        EXPECT_TRUE(centrePane().isVisible());
        EXPECT_EQ(centrePane().geometry(), ui::CAltoviewDlg::kCentrePaneRect);
        // The strip's refresh (every 300 s) keeps the failure page while the error lasts.
        ASSERT_TRUE(env.fastForwardBy(310000));
        EXPECT_EQ(endsWith(strip().location(), "/Local/bot_failed2.html"), c.bottomPage)
            << strip().location();

        if (strip().busy())
            strip().finishLoad(); // the local page is in

        // Back: the live view, its strip and its data.
        server.reset();
        ASSERT_TRUE(server.override({{"kind", "design"}, {"body", "-"}}));
        check();
        ASSERT_TRUE(env.fastForwardBy(5000));
        EXPECT_TRUE(endsWith(centrePane().location(), "/Local/center_loading.html"))
            << centrePane().location();
        EXPECT_TRUE(centrePane().geometry().empty());
        EXPECT_FALSE(endsWith(strip().location(), "/Local/bot_failed2.html"));
        EXPECT_TRUE(liveDataShown()) << desktop.tray().tip;
        EXPECT_TRUE(liveMarkShown());
    }
}

// A window nobody uses asks for full data every ten minutes only. When its check fails and
// then succeeds, the stale data are asked for again at once, not at the next of those.
TEST_F(ConnectionLossTest, DataThatWentStaleWithTheConnectionAreAskedForWhenItIsBack) {
    startShown();
    ASSERT_TRUE(server.override({{"kind", "check"}, {"truncate", "0"}}));
    ASSERT_TRUE(env.fastForwardBy(60000)); // dormant: the window checks, and the check fails
    ASSERT_TRUE(window->requestContext().dormant);
    ASSERT_TRUE(tipSaysStale()) << desktop.tray().tip;

    server.reset();
    ASSERT_TRUE(server.override({{"kind", "design"}, {"body", "-"}}));
    ASSERT_TRUE(env.fastForwardBy(305000)); // the next check, five minutes after the last
    EXPECT_TRUE(liveDataShown()) << desktop.tray().tip;
    EXPECT_TRUE(liveMarkShown());
}

} // namespace
