// What a design arrival does to the main window: its shape, the menu's links, the version
// offered, and the first display waiting for the design. Against the reference service, on
// virtual time, with the desktop faked.
#include "data/DataFolder.h"
#include "platform/MemoryCanvas.h"
#include "tests/data/DesignReplyBuilder.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/AltoviewDlg.h"
#include "ui/ContextMenu.h"
#include "update/Upgrader.h"

#include "tests/support/fakes/RecordingDialogs.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace {

using design_test::ReplyBuilder;

class DesignArrivalTest : public testing_support::MainWindowFixture {
protected:
    void start(int mode = 1) {
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
        startWindow(mode, dialogs);
        ASSERT_TRUE(env.fastForwardBy(3000));
    }
    // The design is fetched again (as the announcement popup's message 32910 asks).
    void refreshDesign() {
        env.loop.send(window->id(), ui::kMsgAnnouncementText, 0, 0);
        ASSERT_TRUE(env.runUntilIdle());
    }
    void answerDesign(const ReplyBuilder& reply) {
        ASSERT_TRUE(server.override({{"kind", "design"}, {"body", reply.text()}, {"times", "1"}}));
        refreshDesign();
    }
    void useSkin(const std::string& skin) {
        httplib::Client control(server.baseUrl());
        ASSERT_TRUE(
            control.Post("/_control/design", "skin=" + skin, "application/x-www-form-urlencoded"));
    }
    // A mask the fake decoder gives for the service's mask of `skin`: black (inside) up to
    // column `width`, white beyond.
    void provideMask(const std::string& skin, int width) {
        platform::MemoryCanvas mask(940, 715, 0xFFFFFF);
        mask.fillRect({0, 0, width, 715}, 0);
        desktop.imageDecoder.add(data::DataFolder() + skin + "_mask.bmp", mask);
    }
    int maskRight() const {
        int right = 0;
        for (const platform::Rect& r : *desktop.surface().mask)
            right = std::max(right, r.right);
        return right;
    }

    fakes::RecordingDialogs dialogs;
};

TEST_F(DesignArrivalTest, TheWindowIsCutAgainOnlyWhenTheMaskChanged) {
    provideMask("default", 800);
    provideMask("dusk", 600);
    start();
    ASSERT_TRUE(desktop.surface().mask);
    EXPECT_EQ(maskRight(), 800); // the service's default mask
    desktop.surface().mask.reset();
    refreshDesign(); // the same design: the shape stays as it is
    EXPECT_FALSE(desktop.surface().mask);

    useSkin("dusk");
    refreshDesign();
    ASSERT_TRUE(desktop.surface().mask);
    EXPECT_EQ(maskRight(), 600);
    EXPECT_EQ(profile.GetProfileString("Design", "MaskImageFile"),
              data::DataFolder() + "dusk_mask.bmp");
}

TEST_F(DesignArrivalTest, TheMenuOffersTheDesignsLinks) {
    watchBrowser();
    start();
    ReplyBuilder reply;
    reply.links = {{"Radar", "http://radar.example/"}, {"Maps", "http://maps.example/"}};
    answerDesign(reply);
    desktop.popupMenu.choices = {static_cast<int>(ui::kCmdCustomLinkFirst) + 1};
    env.loop.post(window->id(), ui::kMsgTrayCallback, 0, ui::tray::kTrayContextMenu);
    ASSERT_TRUE(env.runUntilIdle());
    ASSERT_EQ(desktop.popupMenu.shown.size(), 1u);
    std::vector<std::string> texts;
    for (const auto& item : desktop.popupMenu.shown[0].items)
        texts.push_back(item.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Radar"), texts.end());
    EXPECT_EQ(opened, std::vector<std::string>{"http://maps.example/"});
}

TEST_F(DesignArrivalTest, ANewerVersionIsOfferedByTextComparison) {
    struct Case {
        const char* version;
        const char* url;
        const char* mode;
        bool offered;
    } cases[] = {
        {"7.0", "http://h/Upgrade.aspx?", "0", true},
        {"6.1", "http://h/Upgrade.aspx?", "0", true},   // "6.07" sorts below "6.1"
        {"10.0", "http://h/Upgrade.aspx?", "0", false}, // as text "10.0" sorts below
        {"6.07", "http://h/Upgrade.aspx?", "0", false},
        {"7.0", "http:", "0", false},                  // no usable address
        {"7.0", "http://h/Upgrade.aspx?", "1", false}, // forced: the upgrader takes over
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version + std::string(" ") + c.url + " " + c.mode);
        update::UpgradeOfferWaiting() = false;
        profile.WriteProfileString("Design", "NewManuVersionURL", "");
        ReplyBuilder reply;
        reply.fields[0] = c.version;
        reply.fields[1] = c.url;
        reply.fields[2] = c.mode;
        answerDesign(reply);
        EXPECT_EQ(update::UpgradeOfferWaiting(), c.offered);
        EXPECT_EQ(profile.GetProfileString("Design", "NewManuVersionURL"), c.offered ? c.url : "");
    }
}

TEST_F(DesignArrivalTest, ALogonStartWaitsForTheDesign) {
    // Without the directory the design is not asked for.
    ASSERT_TRUE(server.override({{"kind", "directory"}, {"body", "refused"}}));
    start(0);
    EXPECT_FALSE(desktop.surface().visible); // connected, live data, but no design yet
    EXPECT_TRUE(liveDataShown());
    EXPECT_EQ(server.requestsTo("/GetDesign60.aspx"), 0u);
    server.reset();
    ASSERT_TRUE(env.fastForwardBy(30000)); // the next check fetches the directory, then the design
    EXPECT_GE(server.requestsTo("/GetDesign60.aspx"), 1u);
    EXPECT_TRUE(desktop.surface().visible);
}

// The design's level goes with every later request of the other objects, not only the
// design's own: the window hands it on as soon as the reply is accepted.
TEST_F(DesignArrivalTest, TheDesignsLevelGoesWithTheOtherObjectsRequests) {
    start();
    ReplyBuilder reply;
    reply.fields[30] = "7";
    answerDesign(reply);
    ASSERT_EQ(window->requestContext().level, 7);
    expectEachDataRequestCarries("&lv=7");
}

} // namespace
