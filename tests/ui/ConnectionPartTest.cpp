// The connection part on its own: real data objects talking to a real service, a router standing
// in for the main window's, and a recording host in place of the window's display.
#include "ui/ConnectionPart.h"
#include "data/ConnectionStatus.h"
#include "data/ServerHosts.h"
#include "platform/Messages.h"
#include "settings/CurrentReading.h"
#include "settings/ProgramFolder.h"
#include "tests/support/RecordingConnectionHost.h"
#include "tests/support/RecordingTarget.h"
#include "tests/support/TestServer.h"
#include "tests/support/fakes/FakeBrowserPane.h"
#include "tests/support/fakes/FakeDesktop.h"
#include "ui/MessageRouter.h"
#include "ui/RequestContextSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

std::string Local(const std::string& name) {
    return "file:///opt/nimbolt/Local/" + name;
}

class ConnectionPartTest : public testing_support::StoreAndServiceFixture {
protected:
    void SetUp() override {
        settings::SetProgramFolder("/opt/nimbolt");
        data::PublishConnectionStatus(-9);
        data::Hosts() = {};
        data::Hosts().fillMissing(server.baseUrl());
        for (data::CBoltData* object : objects())
            request.Attach(*object);
        request.SetPlace("10001", "");
        for (data::CBoltData* object : objects())
            ASSERT_EQ(object->CreateDataWindow(), 1);
        host.panes[static_cast<int>(ui::PaneId::Bottom)] = &bottom;
        host.panes[static_cast<int>(ui::PaneId::WeatherWindow)] = &weatherWindow;
        host.addresses = [this] {
            directory.SetCommandUrl();
            check.SetCheckUrl();
            live.SetRequestUrls(directory.urls().dataUrl, directory.urls().compactDataUrl);
            live.BuildRequestUrls();
            forecast.SetForecastUrl(directory.urls().forecastUrl);
            warnings.SetWarningUrl(directory.urls().warningUrl);
            design.SetRequestAddress(directory.urls().designUrl);
        };
        // The window's routing: each message and timer the part declared goes to it.
        window.onMessage = [this](uint32_t msg, uintptr_t wParam) {
            if (msg == platform::kMsgTimer)
                router.routeTimer(static_cast<uint32_t>(wParam));
            else
                router.routeMessage(msg, wParam, 0);
        };
        ASSERT_TRUE(router.add(part));
        ASSERT_TRUE(server.override({{"kind", "design"}, {"body", "-"}}));
    }
    void TearDown() override {
        part.GoOfflineAll();
        check.StopChecking();
        server.stop();
        env.runUntilIdle();
        settings::SetProgramFolder("");
        data::PublishConnectionStatus(-9);
    }
    std::vector<data::CBoltData*> objects() {
        return {&directory, &check, &live, &forecast, &warnings, &design};
    }
    // The user switches the connection on; the check, the directory and the first data come.
    void enable() {
        part.Enable();
        ASSERT_TRUE(env.fastForwardBy(2000));
    }
    void checkOnce() {
        check.StartChecking();
        ASSERT_TRUE(env.fastForwardBy(500));
    }
    bool called(const std::string& call) const {
        return std::ranges::find(host.calls, call) != host.calls.end();
    }
    bool calledStale() const {
        return std::ranges::any_of(host.calls, [](const std::string& call) {
            return call.starts_with("stale Nimbolt: no live data since ");
        });
    }

    fakes::FakeDesktop desktop;
    fakes::FakeBrowserPane bottom{&desktop, {50, 465, 777, 554}};
    fakes::FakeBrowserPane weatherWindow{&desktop, {468, 148, 768, 448}};
    testing_support::RecordingTarget window{env.loop};
    data::CCommandData directory{env.loop, window.id, profile};
    data::CCheckConnection check{env.loop, window.id};
    data::CWeatherDataLogger live{env.loop, window.id, profile};
    data::CForecastData forecast{env.loop, window.id, profile};
    data::CWarningData warnings{env.loop, window.id, profile};
    data::CDesignData design{env.loop, window.id, profile};
    ui::RequestContextSource request;
    settings::MainWindowSettings settings;
    testing_support::RecordingConnectionHost host;
    ui::ConnectionPart part{env.loop, window.id,
                            profile,  desktop,
                            settings, {directory, check, live, forecast, warnings, design},
                            host};
    ui::MessageRouter router;
};

TEST_F(ConnectionPartTest, TheFirstAnswerBringsTheDirectoryTheDesignAndLiveData) {
    enable();
    EXPECT_EQ(check.connectionStatus(), 0);
    EXPECT_EQ(server.requestsTo("/connection/"), 1u);
    EXPECT_GE(server.requestsTo("/WxDataIsapi/WxDataIsapi.cgi?GetData60&"), 1u);
    EXPECT_TRUE(called("live Live Nimbolt, Click for Details!")) << host.calls.size();
    EXPECT_EQ(part.trayTip(), "Live Nimbolt, Click for Details!");
    EXPECT_EQ(settings::LoadCurrentReading(profile)->live, 1);
    EXPECT_TRUE(env.loop.hasTimer(window.id, ui::kTimerLiveOverdue));
    // A second answer does not fetch the directory again.
    const size_t directories = window.count(data::kMsgDirectoryArrived);
    EXPECT_GE(directories, 1u);
    checkOnce();
    EXPECT_EQ(window.count(data::kMsgDirectoryArrived), directories);
}

// Each kind of failed check has its pages; the next answer restores the pages of the tab shown:
// its tab when the bars have it, the live view otherwise; the strip's page while the window is
// shown, its default page while it is not.
TEST_F(ConnectionPartTest, EachFailedCheckHasItsPagesAndTheNextAnswerRestoresTheTab) {
    const struct {
        const char* name;
        std::multimap<std::string, std::string> check;
        int checks;       // how many until the pages show
        bool stripPage;   // the strip says "not connected"
        bool redraw;      // the face is drawn again
        const char* tab;  // shown while the connection fails
        bool fullDisplay; // the window is shown
        Calls restored;   // what the answer then asks of the window
    } cases[] = {
        {"error -2",
         {{"kind", "check"}, {"body", "22|-2"}},
         1,
         true,
         true,
         "_TAB_FORECAST_",
         true,
         {"tab _TAB_FORECAST_", "queue 1 http://h/bottom"}},
        {"error -1",
         {{"kind", "check"}, {"body", "22|-1"}},
         1,
         true,
         false,
         "_TAB_OLD_PAGE_",
         false,
         {"live view"}},
        {"no answer",
         {{"kind", "check"}, {"truncate", "0"}},
         10,
         false,
         true,
         "_TAB_LIVE_",
         true,
         {"tab _TAB_LIVE_", "queue 1 http://h/bottom"}},
    };
    enable();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.tab = c.tab;
        host.fullDisplay = c.fullDisplay;
        ASSERT_TRUE(server.override(c.check));
        for (int i = 1; i < c.checks; ++i)
            checkOnce();
        EXPECT_FALSE(part.failurePagesShown());
        host.calls.clear();
        bottom.navigations.clear();
        checkOnce();
        EXPECT_TRUE(part.failurePagesShown());
        EXPECT_TRUE(called("page "));
        EXPECT_TRUE(called("centre " + Local("center_failed.html")));
        EXPECT_EQ(called("redraw"), c.redraw);
        EXPECT_EQ(part.bottomFailurePageShown(), c.stripPage);
        EXPECT_EQ(!bottom.navigations.empty() &&
                      bottom.navigations.back().url == Local("bot_failed2.html"),
                  c.stripPage);
        EXPECT_EQ(!weatherWindow.navigations.empty() &&
                      weatherWindow.navigations.back().url == Local("WxWindow_loading.html"),
                  !c.stripPage);
        weatherWindow.navigations.clear();

        server.reset();
        ASSERT_TRUE(server.override({{"kind", "design"}, {"body", "-"}}));
        host.calls.clear();
        bottom.navigations.clear();
        checkOnce();
        EXPECT_FALSE(part.failurePagesShown());
        EXPECT_FALSE(part.bottomFailurePageShown());
        Calls restored;
        for (const std::string& call : host.calls)
            if (call.starts_with("tab ") || call.starts_with("queue ") || call == "live view")
                restored.push_back(call);
        EXPECT_EQ(restored, c.restored);
        if (c.fullDisplay) {
            EXPECT_TRUE(bottom.navigations.empty());
        } else {
            ASSERT_FALSE(bottom.navigations.empty());
            EXPECT_EQ(bottom.navigations.back().url, Local("bot_default.html"));
            EXPECT_EQ(host.tab, "_TAB_LIVE_"); // a page of no tab gave way to the live view
        }
    }
}

// Live data stop being live once an exchange fails: the tip says since when, the store's record
// says so, and the overdue timer is done with. A connection the user switched off claims
// nothing: the tray says so already.
TEST_F(ConnectionPartTest, AFailedLiveExchangeEndsTheLiveClaimUnlessTheUserSwitchedOff) {
    for (const bool switchedOff : {false, true}) {
        SCOPED_TRACE(switchedOff ? "switched off" : "switched on");
        enable();
        ASSERT_TRUE(env.loop.hasTimer(window.id, ui::kTimerLiveOverdue));
        host.calls.clear();
        if (switchedOff) {
            part.Disable();
            EXPECT_EQ(host.calls, Calls{"switched off"});
            EXPECT_FALSE(part.enabled());
        }
        env.loop.post(window.id, data::kMsgLiveDataFailed);
        ASSERT_TRUE(env.runUntilIdle());
        EXPECT_EQ(calledStale(), !switchedOff);
        EXPECT_EQ(host.markStale, !switchedOff);
        EXPECT_EQ(part.trayTip().starts_with("Nimbolt: no live data since "), !switchedOff);
        EXPECT_EQ(settings::LoadCurrentReading(profile)->live, switchedOff ? 1 : 0);
        EXPECT_EQ(env.loop.hasTimer(window.id, ui::kTimerLiveOverdue), switchedOff);
    }
}

// Nothing new for the refresh period and a margin: timer 237 makes the data stale.
TEST_F(ConnectionPartTest, LiveDataOverdueByTheRefreshPeriodAndAMarginAreStale) {
    enable();
    ASSERT_FALSE(calledStale());
    // Nothing new comes, and nothing fails either.
    live.GoOffline();
    env.loop.killTimer(live.hwnd(), data::kTimerLiveRefresh);
    ASSERT_TRUE(env.fastForwardBy(live.timerPeriodMs()));
    EXPECT_FALSE(calledStale());
    ASSERT_TRUE(env.fastForwardBy(5 * 60000));
    EXPECT_TRUE(calledStale());
    EXPECT_TRUE(host.markStale);
}

// The web panes wait for the first live data, a second at most.
TEST_F(ConnectionPartTest, HeldWebPanesGoWithTheFirstLiveDataOrAfterASecond) {
    for (const bool dataCome : {true, false}) {
        SCOPED_TRACE(dataCome ? "data come" : "no data");
        if (!dataCome) {
            for (const char* kind : {"data", "compact"})
                ASSERT_TRUE(server.override({{"kind", kind}, {"truncate", "0"}}));
        }
        part.HoldWebPanesForLiveData();
        ASSERT_TRUE(desktop.webPanesHeld);
        part.Enable();
        ASSERT_TRUE(env.fastForwardBy(dataCome ? 500 : 900));
        EXPECT_NE(desktop.webPanesHeld, dataCome);
        ASSERT_TRUE(env.fastForwardBy(200));
        EXPECT_FALSE(desktop.webPanesHeld);
        EXPECT_FALSE(env.loop.hasTimer(window.id, ui::kTimerPanesHeld));
        server.reset();
        ASSERT_TRUE(server.override({{"kind", "design"}, {"body", "-"}}));
    }
}

} // namespace
