// Every way of changing the place: the design's pages are asked for the new place, and what the
// window shows (the live view's weather window, or the tab on show) becomes the new place's page
// at once. Virtual time, the desktop faked, the service's own design and pages.
#include "platform/Messages.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/fakes/FakeBrowserPane.h"
#include "tests/support/fakes/RecordingDialogs.h"
#include "ui/AltoviewDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class PlaceChangeTest : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    }
    // A user's start, with the tab `tab` on show once the design came.
    void startOn(const std::string& tab) {
        window.reset();
        server.reset();
        dialogs.calls.clear();
        dialogs.whileOpen = nullptr;
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
        profile.WriteProfileStringEncoded("CurrentStation", "StationID", "");
        startWindow(1, dialogs);
        for (int i = 0; i < 100 && server.requestsTo("/Pages/weather-window.html") == 0; ++i)
            ASSERT_TRUE(env.fastForwardBy(100));
        window->SelectTab(tab);
        ASSERT_TRUE(env.fastForwardBy(1000));
        ASSERT_EQ(window->activeTabName(), tab);
        // A design came a moment ago (as at a start, or by an announcement's message): the
        // next one would be asked for only after a pause, were the place not new.
        const size_t designs = server.requestsTo("/GetDesign60.aspx");
        env.loop.send(window->id(), ui::kMsgAnnouncementText, 0, 0);
        for (int i = 0; i < 100 && server.requestsTo("/GetDesign60.aspx") == designs; ++i)
            ASSERT_TRUE(env.fastForwardBy(100));
        ASSERT_TRUE(env.fastForwardBy(500));
    }
    // Whether the service was asked for `path` with this ZIP code since request `from`.
    bool askedSince(size_t from, const std::string& path, const std::string& zip) {
        const std::vector<std::string> requests = server.requests();
        for (size_t i = from; i < requests.size(); ++i)
            if (requests[i].find(path) != std::string::npos &&
                requests[i].find("ZipCode=" + zip) != std::string::npos)
                return true;
        return false;
    }
    // A link in the live view's weather window (a page of the service), clicked.
    void click(const std::string& path) {
        EXPECT_TRUE(weatherWindowPane().requestNavigation(server.baseUrl() + path, true,
                                                          platform::NavigationCause::UserClick));
    }
    // A second start with this ZIP code: the store holds it and the window is told.
    void secondStartWith(const std::string& zip) {
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", zip);
        env.loop.post(window->id(), ui::kMsgLocationChange);
    }
    // The location dialog the user answers with this ZIP code.
    void dialogAnswers(const std::string& zip) {
        dialogs.whileOpen = [this, zip] {
            profile.WriteProfileStringEncoded("Setup", "ZIPCode", zip);
        };
    }

    fakes::RecordingDialogs dialogs;
};

TEST_F(PlaceChangeTest, EveryWayOfChangingPlaceAsksForTheNewPlacesPages) {
    const struct {
        const char* name;
        std::function<void()> change; // to 33101
    } ways[] = {
        {"a second start's hand-over", [this] { secondStartWith("33101"); }},
        {"the location dialog",
         [this] {
             dialogAnswers("33101");
             window->handleMessage(ui::kMsgOpenLocationDialog, 0, 0);
         }},
        {"a page that sets the place and opens the dialog",
         [this] { click("/p?_TARGET:_BOLT_ACTION_GO_LIVE_&_ZIP_=33101;&_STATION_ID_=KMIA;"); }},
        {"the place set with the dialog opened by the program",
         [this] { window->SetLocationAndOpenDialog("33101", ""); }},
        {"a page's ZIP code", [this] { click("/p?_TARGET:_BOLT_ACTION_ENTER_ZIP_=33101"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        startOn("_TAB_LIVE_");
        ASSERT_TRUE(weatherWindowPane().location().find("ZipCode=10001") != std::string::npos)
            << weatherWindowPane().location();
        const size_t from = server.requests().size();
        way.change();
        ASSERT_TRUE(env.fastForwardBy(5000));
        EXPECT_EQ(window->requestContext().zipCode, "33101");
        EXPECT_TRUE(askedSince(from, "/GetDesign60.aspx", "33101"));
        EXPECT_NE(weatherWindowPane().location().find("ZipCode=33101"), std::string::npos)
            << weatherWindowPane().location();
    }
}

// A tab other than the live view on show while the place changes: it shows the new place's
// page at once, not the old place's until the user turns to it again.
TEST_F(PlaceChangeTest, TheTabOnShowTakesTheNewPlace) {
    const struct {
        const char* name;
        std::function<void()> change; // to 33101
    } ways[] = {
        {"a second start's hand-over", [this] { secondStartWith("33101"); }},
        {"a ZIP code entered in the tab's page",
         [this] {
             EXPECT_TRUE(centrePane().requestNavigation(
                 server.baseUrl() + "/p?_TARGET:_BOLT_ACTION_ENTER_ZIP_=33101", true,
                 platform::NavigationCause::UserClick));
         }},
    };
    // The pages: two tabs, and the station page of the live view's "Sunrise, pressure & more"
    // (a page of no tab).
    const char* const kStationPage = "station page";
    for (const auto& way : ways) {
        for (const char* page : {"_TAB_FORECAST_", "_TAB_RADAR_", kStationPage}) {
            SCOPED_TRACE(std::string(way.name) + " on " + page);
            startOn(page == kStationPage ? "_TAB_LIVE_" : page);
            if (page == kStationPage) {
                desktop.surface().pressLeft({248, 430});
                desktop.surface().releaseLeft({248, 430});
                ASSERT_TRUE(env.fastForwardBy(300));
                ASSERT_NE(centrePane().location().find("/Pages/station.html"), std::string::npos)
                    << centrePane().location();
            }
            const std::string before = centrePane().location();
            ASSERT_NE(before.find("ZipCode=10001"), std::string::npos) << before;
            centrePane().finishLoad();
            way.change();
            ASSERT_TRUE(env.fastForwardBy(5000));
            const std::string after = centrePane().location();
            EXPECT_EQ(after.substr(0, after.find('?')), before.substr(0, before.find('?')));
            EXPECT_NE(after.find("ZipCode=33101"), std::string::npos) << after;
        }
    }
}

} // namespace
