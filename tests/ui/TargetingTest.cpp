// The keyword agent on what the main window sends and opens: the design request, links in the
// panes, the location manager and the install wizard.
#include "data/ServerHosts.h"
#include "platform/Messages.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/AltoviewDlg.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

class Dialogs : public ui::DialogLauncher {
public:
    bool Preferences(int) override { return true; }
    bool Locations(const std::string& url) override {
        calls.push_back("locations " + url);
        return true;
    }
    bool InstallWizard(const std::string& url) override {
        calls.push_back("wizard " + url);
        return true;
    }
    bool UpgradeOffer(const std::string&) override { return true; }
    std::vector<std::string> calls;
};

// Stands in for the design host: notes each request with its body and refuses the design (a
// reply without the design's magic), so the stored design stays.
class DesignHost {
public:
    DesignHost() {
        const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            requests_.push_back(request.method + " " + request.target + " " + request.body);
            response.set_content("-", "text/plain");
        };
        server_.Get(".*", answer);
        server_.Post(".*", answer);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~DesignHost() {
        server_.stop();
        thread_.join();
    }
    DesignHost(const DesignHost&) = delete;
    DesignHost& operator=(const DesignHost&) = delete;
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // "METHOD target body", oldest first.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

class TargetingTest : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The design is asked of the stand-in, wherever the service's directory points.
        data::Hosts().design = designHost.baseUrl();
        const std::string base = server.baseUrl();
        const std::string design = designHost.baseUrl() + "/GetDesign60.aspx?";
        const std::string directory = "44|" + base + "/AltoWx/GetStations.asp?|" + design + "|" +
                                      base + "/WxDataIsapi/WxDataIsapi.cgi?GetData60&|" + base +
                                      "/WxDataIsapi/WxDataIsapi.cgi?GetCData60&|" + base +
                                      "/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&|" + base +
                                      "/WxAlerttIsapi/WxAlertIsapi.cgi?GetAlert60&|" + design;
        ASSERT_TRUE(server.override({{"kind", "directory"}, {"body", directory}}));
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
        profile.WriteProfileString("Design", "ReqParas", "ZIPCODE&V");
        profile.WriteProfileString("Design", "LocMan", "http://h/loc?z=$$ZIPCODE$$&");
        profile.WriteProfileString("Design", "InsWiz", "http://h/wiz?c=_KRS_color_KRE_");
        startWindow(1, dialogs);
        ASSERT_TRUE(env.fastForwardBy(3000));
        ASSERT_TRUE(desktop.surface().visible);
    }
    fakes::FakeBrowserPane& pane(size_t i) { return *desktop.panes().at(i); }

    DesignHost designHost;
    Dialogs dialogs;
};

TEST_F(TargetingTest, TheDesignRequestSendsItsNamesWithTheirValues) {
    const std::vector<std::string> lines = designHost.requests();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("POST /GetDesign60.aspx?Magic=52807&ZipCode=10001&") &&
               line.ends_with(" ZIPCODE=10001&V=6.07");
    }));
}

TEST_F(TargetingTest, PaneLinksWithKeywordsLoadWithTheirValues) {
    // The centre pane: the link (on the design's server) is held back and its filled-in
    // address loads instead; the value it stores is there for later addresses.
    const std::string h = designHost.baseUrl();
    EXPECT_TRUE(pane(0).requestNavigation(h + "/page?zip=$$ZIPCODE$$&_KWS_color=blue_KWE_"));
    ASSERT_TRUE(env.fastForwardBy(100));
    EXPECT_EQ(pane(0).location(), h + "/page?zip=10001&");
    EXPECT_EQ(profile.GetProfileStringDecoded("Web", "color", ""), "blue");
    // The weather-window pane alike.
    EXPECT_TRUE(pane(2).requestNavigation(h + "/wx?units=$$UNIT$$"));
    ASSERT_TRUE(env.fastForwardBy(100));
    EXPECT_EQ(pane(2).location(), h + "/wx?units=0");
    // The bottom pane follows its links as they are.
    EXPECT_FALSE(pane(1).requestNavigation(h + "/bottom?z=$$ZIPCODE$$"));
    EXPECT_EQ(pane(1).location(), h + "/bottom?z=$$ZIPCODE$$");
    // A frame inside a page is not held back.
    EXPECT_FALSE(pane(0).requestNavigation(h + "/frame?z=$$ZIPCODE$$", false));
}

TEST_F(TargetingTest, DialogAddressesAreFilledIn) {
    profile.WriteProfileStringEncoded("Web", "color", "green");
    env.loop.send(window->id(), platform::kMsgCommand, ui::kCmdChangeLocation, 0);
    ASSERT_TRUE(env.fastForwardBy(200));
    EXPECT_TRUE(pane(0).requestNavigation(designHost.baseUrl() +
                                          "/p?_TARGET:_BOLT_ACTION_INSTALL_WIZARD_"));
    EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"locations http://h/loc?z=10001&",
                                                       "wizard http://h/wiz?c=green"}));
}

} // namespace
