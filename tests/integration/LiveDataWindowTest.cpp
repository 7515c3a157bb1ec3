// The main window with its live data on virtual time, against a real service and its request
// log, the desktop faked: where the polls go after the place changes, what the tray shows.
#include "app/CommandLine.h"
#include "data/BodySink.h"
#include "data/CurlExchange.h"
#include "data/ObservationReplies.h"
#include "data/RequestUrl.h"
#include "data/ServerHosts.h"
#include "platform/MemoryCanvas.h"
#include "platform/Messages.h"
#include "settings/Numbers.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/TestServer.h"
#include "tests/support/fakes/FakeDesktop.h"
#include "ui/AltoviewDlg.h"
#include "ui/drawing/ScreenRegions.h"
#include "ui/skin/SkinFiles.h"
#include "ui/tray/TrayNotifier.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The location dialog as the user fills it in: it stores the place it was told to.
class LocationDialog : public ui::DialogLauncher {
public:
    explicit LocationDialog(settings::Profile& profile) : profile_(profile) {}
    bool Preferences(int) override { return true; }
    bool Locations(const std::string&) override {
        profile_.WriteProfileStringEncoded("Setup", "ZIPCode", nextZip);
        profile_.WriteProfileStringEncoded("CurrentStation", "StationID", "");
        return true;
    }
    bool InstallWizard(const std::string&) override { return true; }
    bool UpgradeOffer(const std::string&) override { return true; }
    std::string nextZip;

private:
    settings::Profile& profile_;
};

class LiveDataWindowTest : public testing_support::MainWindowFixture {
protected:
    void start() { startWindow(1, dialog); } // started by the user: the full display at once
    // The temperature the service gives a ZIP code now, in whole degrees as the tray shows it.
    std::optional<int> serviceTemperature(const std::string& zip) {
        const auto url = data::SplitRequestUrl(
            server.baseUrl() + "/WxDataIsapi/WxDataIsapi.cgi?GetCData60&ZipCode=" + zip);
        data::CurlExchange exchange(*url, 5000);
        data::MemoryBody body(1000);
        data::CompactReply reply;
        if (!exchange.perform(body) || !data::ParseCompactData(body.text(), reply))
            return std::nullopt;
        const auto reading = reply.temperature.value();
        return reading ? std::optional<int>(settings::RoundedWhole(*reading)) : std::nullopt;
    }
    // Requests for live data, full or compact, from the log's line `from` on.
    std::vector<std::string> liveRequests(size_t from) {
        std::vector<std::string> out;
        const auto lines = server.requests();
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].find("/WxDataIsapi/") != std::string::npos)
                out.push_back(lines[i]);
        return out;
    }
    static bool names(const std::string& request, const std::string& zip) {
        return request.find("ZipCode=" + zip + "&") != std::string::npos;
    }
    // Once the new place is asked for, no old one is, and the polls go on for the new one.
    void expectMovedTo(const std::string& zip, const std::vector<std::string>& oldZips,
                       size_t from) {
        const auto requests = liveRequests(from);
        const auto first = std::find_if(requests.begin(), requests.end(),
                                        [&](const std::string& r) { return names(r, zip); });
        ASSERT_NE(first, requests.end()) << "nothing asked for " << zip;
        size_t polls = 0;
        for (auto it = first; it != requests.end(); ++it) {
            for (const auto& old : oldZips)
                EXPECT_FALSE(names(*it, old)) << *it;
            polls += names(*it, zip) && it->find("GetCData60&") != std::string::npos;
        }
        EXPECT_GE(polls, 2u) << "compact polls for " << zip;
    }

    size_t compactPolls(size_t from) {
        const auto requests = liveRequests(from);
        return std::count_if(requests.begin(), requests.end(), [](const std::string& r) {
            return r.find("GetCData60&") != std::string::npos;
        });
    }
    size_t fullRequests(size_t from) { return liveRequests(from).size() - compactPolls(from); }
    // One check that gets an empty reply (offline), then one that is answered, each brought
    // forward as the user's "Enable" brings it.
    void loseAndFindTheConnection() {
        ASSERT_TRUE(server.override({{"kind", "check"}, {"body", ""}, {"times", "1"}}));
        const size_t checks = server.requestsTo("/connection/");
        window->handleMessage(platform::kMsgCommand, ui::kCmdEnable, 0);
        ASSERT_TRUE(env.fastForwardBy(3000));
        const size_t afterLoss = server.requestsTo("/connection/");
        ASSERT_GT(afterLoss, checks);
        window->handleMessage(platform::kMsgCommand, ui::kCmdEnable, 0);
        ASSERT_TRUE(env.fastForwardBy(1000));
        ASSERT_GT(server.requestsTo("/connection/"), afterLoss);
    }

    LocationDialog dialog{profile};
};

TEST_F(LiveDataWindowTest, ChangedLocationMovesThePollsAndTheTrayToTheNewPlace) {
    const auto newYork = serviceTemperature("10001");
    const auto chicago = serviceTemperature("60601");
    const auto miami = serviceTemperature("33101");
    ASSERT_TRUE(newYork && chicago && miami);
    ASSERT_NE(*newYork, *chicago) << "the places must differ for the test to tell them apart";
    ASSERT_NE(*chicago, *miami);

    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start();
    ASSERT_TRUE(env.fastForwardBy(10000));
    expectMovedTo("10001", {}, 0);
    EXPECT_EQ(trayTemperature(), newYork);

    // "Vederiv ZS 60601": the starting copy stores the place, then the running copy hears 32877.
    size_t from = server.requests().size();
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "60601");
    profile.WriteProfileStringEncoded("CurrentStation", "StationID", "");
    env.loop.post(window->id(), app::kMsgLocationChange);
    ASSERT_TRUE(env.fastForwardBy(10000));
    expectMovedTo("60601", {"10001"}, from);
    EXPECT_EQ(trayTemperature(), chicago);

    // The location dialog.
    from = server.requests().size();
    dialog.nextZip = "33101";
    window->ArmDeferredAction(ui::DeferredAction::Locations);
    ASSERT_TRUE(env.fastForwardBy(10000));
    expectMovedTo("33101", {"10001", "60601"}, from);
    EXPECT_EQ(trayTemperature(), miami);
}

// One reading of the temperature: what is saved, shown in the tray and drawn agree, also for a
// text that some readers would take as a hexadecimal number.
TEST_F(LiveDataWindowTest, TrayAndSavedTemperatureShowTheSameReading) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"45.7", 46}, {"0x1A", std::nullopt}, {"72F", 72}};
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start();
    for (const auto& [temperature, whole] : cases) {
        std::string reply = "63514|t|d|" + std::string(temperature);
        for (int i = 3; i < data::kObservationValues; ++i)
            reply += "|" + std::to_string(i);
        server.reset();
        ASSERT_TRUE(server.override({{"kind", "data"}, {"body", reply + "|A|B|C|0|30|600"}}));
        ASSERT_TRUE(server.override({{"kind", "compact"}, {"status", "404"}, {"body", "x"}}));
        profile.WriteProfileString("Options", "Temperature", "none");
        window->handleMessage(platform::kMsgCommand, ui::kCmdEnable, 0); // fetches now
        ASSERT_TRUE(env.fastForwardBy(5000));
        EXPECT_EQ(trayTemperature(), whole) << temperature;
        EXPECT_EQ(profile.GetProfileString("Options", "Temperature"),
                  whole ? std::to_string(*whole) + "°" : "none")
            << temperature;
    }
}

// Offline and back: the check fails and at once succeeds. A window in use polls again at once; a
// dormant one (nobody moved the mouse over it for the design's minute) asks for full data once
// per inactive period and polls again when the mouse moves.
TEST_F(LiveDataWindowTest, LiveDataResumeWhenTheConnectionComesBack) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start();
    ASSERT_TRUE(env.fastForwardBy(5000));

    loseAndFindTheConnection();
    size_t from = server.requests().size();
    ASSERT_TRUE(env.fastForwardBy(10000));
    EXPECT_GE(compactPolls(from), 3u) << "awake";

    ASSERT_TRUE(env.fastForwardBy(60 * 1000));
    ASSERT_TRUE(window->requestContext().dormant);
    loseAndFindTheConnection();
    from = server.requests().size();
    ASSERT_TRUE(env.fastForwardBy(600 * 1000));
    EXPECT_EQ(compactPolls(from), 0u) << "dormant";
    EXPECT_GE(fullRequests(from), 1u) << "dormant";

    from = server.requests().size();
    desktop.surface().moveMouse({300, 300});
    ASSERT_TRUE(env.fastForwardBy(5000));
    EXPECT_GE(compactPolls(from), 2u) << "woken by the mouse";
    from = server.requests().size();
    ASSERT_TRUE(env.fastForwardBy(31 * 1000));
    EXPECT_GE(fullRequests(from), 1u) << "awake: full data every 30 s again";
}

// A poll brings new readings: the data area is drawn and shown again, the forecast strip and the
// title line (same place) are not.
TEST_F(LiveDataWindowTest, APollRedrawsTheReadingsAlone) {
    using ui::drawing::kScreenRegions;
    desktop.imageDecoder.add(ui::skin::ProgramFile("Local/background60.jpg"),
                             platform::MemoryCanvas(940, 715, platform::rgb(50, 60, 70)));
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start();
    ASSERT_TRUE(env.fastForwardBy(5000));
    auto& presented = desktop.surface().presented;
    presented.clear();
    ASSERT_TRUE(env.fastForwardBy(4000));
    const auto shown = [&](int region) {
        return std::count(presented.begin(), presented.end(), kScreenRegions[region]);
    };
    EXPECT_GE(shown(3), 1);
    for (int region : {0, 5, 6, 7})
        EXPECT_EQ(shown(region), 0) << region;
}

} // namespace
