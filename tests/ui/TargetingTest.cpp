// The keyword agent on what the main window sends and opens: the design request, links in the
// panes, the location manager and the install wizard.
#include "platform/Messages.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/AltoviewDlg.h"

#include <gtest/gtest.h>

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

class TargetingTest : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
        // The stored design stays: the service's is refused.
        ASSERT_TRUE(server.override({{"kind", "design"}, {"body", "-"}}));
        profile.WriteProfileString("Design", "ReqParas", "ZIPCODE&V");
        profile.WriteProfileString("Design", "LocMan", "http://h/loc?z=$$ZIPCODE$$&");
        profile.WriteProfileString("Design", "InsWiz", "http://h/wiz?c=_KRS_color_KRE_");
        startWindow(1, dialogs);
        ASSERT_TRUE(env.fastForwardBy(3000));
        ASSERT_TRUE(window->surface->isVisible());
    }
    fakes::FakeBrowserPane& pane(size_t i) { return *desktop.panes().at(i); }

    Dialogs dialogs;
};

TEST_F(TargetingTest, TheDesignRequestSendsItsNamesWithTheirValues) {
    EXPECT_EQ(window->designData->requestBody, "ZIPCODE=10001&V=6.07");
    const std::vector<std::string> lines = server.requests();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("POST /GetDesign60.aspx?Magic=52807&ZipCode=10001&", 0) == 0;
    }));
}

TEST_F(TargetingTest, PaneLinksWithKeywordsLoadWithTheirValues) {
    // The centre pane: the link is held back and its filled-in address loads instead; the
    // value it stores is there for later addresses.
    EXPECT_TRUE(pane(0).requestNavigation("http://h/page?zip=$$ZIPCODE$$&_KWS_color=blue_KWE_"));
    ASSERT_TRUE(env.fastForwardBy(100));
    EXPECT_EQ(pane(0).location(), "http://h/page?zip=10001&");
    EXPECT_EQ(profile.GetProfileStringDecoded("Web", "color", ""), "blue");
    // The weather-window pane alike.
    EXPECT_TRUE(pane(2).requestNavigation("http://h/wx?units=$$UNIT$$"));
    ASSERT_TRUE(env.fastForwardBy(100));
    EXPECT_EQ(pane(2).location(), "http://h/wx?units=0");
    // The bottom pane follows its links as they are.
    EXPECT_FALSE(pane(1).requestNavigation("http://h/bottom?z=$$ZIPCODE$$"));
    EXPECT_EQ(pane(1).location(), "http://h/bottom?z=$$ZIPCODE$$");
    // A frame inside a page is not held back.
    EXPECT_FALSE(pane(0).requestNavigation("http://h/frame?z=$$ZIPCODE$$", false));
}

TEST_F(TargetingTest, DialogAddressesAreFilledIn) {
    profile.WriteProfileStringEncoded("Web", "color", "green");
    env.loop.send(window->id(), platform::kMsgCommand, ui::kCmdChangeLocation, 0);
    ASSERT_TRUE(env.fastForwardBy(200));
    EXPECT_TRUE(pane(0).requestNavigation("http://h/p?_TARGET:_BOLT_ACTION_INSTALL_WIZARD_"));
    EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"locations http://h/loc?z=10001&",
                                                       "wizard http://h/wiz?c=green"}));
}

} // namespace
