// A build that names no publisher key (the release preset without -DNIMBOLT_UPDATE_PUBLIC_KEY):
// this binary links update/PublisherKey.cpp compiled without a key in place of the library's.
// Such a build verifies no update list, so it never fetches nor starts an installer; an
// automatic upgrade becomes an offer, and a taken offer opens the download page.
#include "platform/Messages.h"
#include "server/update/UpdateFeed.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/update/UpdateFixture.h"
#include "ui/AltoviewDlg.h"
#include "update/UpdateList.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(NoPublisherKeyTest, TheUpgraderRefusesEvenTheTestKeysListWithoutFetchingAnything) {
    ASSERT_TRUE(update::PublisherKey().empty());
    update_testing::UpdateFixture f;
    std::vector<std::string> reports;
    update::CUpgrader upgrader(
        f.env.loop, f.owner.id, f.profile,
        {f.folder.path(), "1", {}, [&](const std::string& why) { reports.push_back(why); }, {}});
    upgrader.Start(vederiv::kOfferedVersion, f.listUrl(), true);
    for (int tick = 0; tick < 20 && f.owner.log.empty(); ++tick)
        ASSERT_TRUE(f.env.fastForwardBy(60000));
    EXPECT_EQ(f.owner.count(update::kMsgGiveUp), 1u);
    EXPECT_EQ(f.owner.count(update::kMsgUpgradeExit), 0u);
    EXPECT_TRUE(upgrader.unverified());
    EXPECT_EQ(f.server.requestsTo("/Updates/") + f.server.requestsTo("/Files/"), 0u);
    EXPECT_FALSE(std::filesystem::exists(f.folder.file(vederiv::kInstallerMarker)));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("trusts no update publisher"), std::string::npos) << reports[0];
}

class TakesTheOffer : public ui::DialogLauncher {
public:
    bool Preferences(int) override { return true; }
    bool Locations(const std::string&) override { return true; }
    bool InstallWizard(const std::string&) override { return true; }
    bool UpgradeOffer(const std::string& url) override {
        offers.push_back(url);
        return true; // the user clicks "Upgrade now"
    }
    std::vector<std::string> offers;
};

class NoPublisherKeyWindowTest : public testing_support::MainWindowFixture {};

TEST_F(NoPublisherKeyWindowTest, AnAutomaticUpgradeIsOfferedAndTheOfferOpensTheDownloadPage) {
    update::UpgradeOfferWaiting() = false;
    update::InstallerStarted() = false;
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    testing_support::TempDir folder;
    options.updateFolder = folder.path();
    watchBrowser();
    TakesTheOffer dialogs;
    startWindow(1, dialogs);
    serveDesignWith({{kDesignNewVersion, "7.1"},
                     {kDesignNewVersionUrl, server.baseUrl() + "/Updates/list.aspx?"},
                     {kDesignUpgradeMode, "1"}});
    EXPECT_TRUE(update::UpgradeOfferWaiting()); // offered, not fetched by itself
    window->handleMessage(platform::kMsgCommand, ui::kCmdUpgrade, 0);
    for (int minute = 0; minute < 5; ++minute)
        ASSERT_TRUE(env.fastForwardBy(60000));
    EXPECT_EQ(dialogs.offers.size(), 1u);
    EXPECT_EQ(opened, std::vector<std::string>{server.baseUrl() +
                                               "/Download/?CurVersion=6.07&NewVersion=7.1"});
    EXPECT_FALSE(window->exiting());
    EXPECT_EQ(server.requestsTo("/Updates/") + server.requestsTo("/Files/"), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder.file(vederiv::kInstallerMarker)));
}

} // namespace
