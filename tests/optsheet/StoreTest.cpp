#include "optsheet/About.h"
#include "optsheet/SettingsPages.h"
#include "settings/Keys.h"
#include "tests/optsheet/SheetStore.h"

#include <fstream>

#include <unistd.h>

namespace {

namespace keys = settings::keys;

class StoreTest : public optsheet_test::SheetStore {};

TEST_F(StoreTest, EncodedTextsAreReadByTheProgramAndPlainOnesPassThrough) {
    store.write(keys::kProxyAddress, "gate.example");
    EXPECT_NE(profile.GetProfileString("Options", "ProxyAddress"), "gate.example");
    EXPECT_EQ(profile.GetProfileStringDecoded("Options", "ProxyAddress"), "gate.example");

    profile.WriteProfileString("Setup", "UserName", "plain name");
    EXPECT_EQ(store.read(keys::kUserName), "plain name");
    profile.WriteProfileStringEncoded("Setup", "UserName", "coded name");
    EXPECT_EQ(store.read(keys::kUserName), "coded name");
    // An empty text is stored as it is.
    store.write(keys::kProxyUserName, "");
    EXPECT_EQ(profile.GetProfileString("Options", "ProxyUserName", "x"), "");
}

TEST_F(StoreTest, MarkerFileInTheCurrentFolderKeepsStringsPlainForGood) {
    profile.WriteProfileStringEncoded("Setup", "UserName", "coded name");
    const std::string encodedForm = profile.GetProfileString("Setup", "UserName");
    char previous[4096];
    ASSERT_TRUE(getcwd(previous, sizeof previous));

    optsheet::Library() = {};
    ASSERT_EQ(chdir(desktop.root().path().c_str()), 0);
    optsheet::EnterLibrary(&profile);
    EXPECT_TRUE(optsheet::Library().encodeValues); // no marker yet
    std::ofstream(desktop.root().file("weather.adm")).put('\n');
    optsheet::EnterLibrary(&profile);
    std::remove(desktop.root().file("weather.adm").c_str());
    optsheet::EnterLibrary(&profile); // gone again: the switch stays off
    ASSERT_EQ(chdir(previous), 0);

    const optsheet::Store current = optsheet::Store::Current();
    EXPECT_FALSE(optsheet::Library().encodeValues);
    EXPECT_EQ(optsheet::LoadAbout(current, optsheet::AboutView::Page).userName, encodedForm);
    current.write(keys::kProxyAddress, "gate.example");
    EXPECT_EQ(profile.GetProfileString("Options", "ProxyAddress"), "gate.example");
    optsheet::Library() = {};
}

TEST_F(StoreTest, WithoutAHostPagesShowTheirInitialValuesAndStoreNothing) {
    profile.WriteProfileInt("Setup", "UNIT", 1);
    optsheet::GeneralPage general(detached);
    general.load();
    EXPECT_EQ(general.values.units, 0);
    general.chooseTrayColor(255);
    general.save();
    optsheet::ConnectionPage connection(detached);
    connection.load();
    connection.save();
    EXPECT_EQ(detached.read(keys::kUserName), "");
    EXPECT_FALSE(stored("Setup", "TrayColor"));
    EXPECT_FALSE(stored("Options", "ProxyPort"));
    EXPECT_EQ(profile.GetProfileInt("Setup", "UNIT", 0), 1);
}

} // namespace
