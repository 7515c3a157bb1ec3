// The path the program takes: the launcher finds the kit by name and runs a dialog through the
// kit's entry table.
#include "dlgkit/KitDialogLauncher.h"
#include "tests/dlgkit/DialogDriver.h"
#include "tests/support/StoreFixture.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class KitDialogLauncherTest : public testing_support::StoreFixture {};

TEST_F(KitDialogLauncherTest, RunsTheLocationDialogOfTheLoadedKit) {
    std::string problem;
    dlgkit::KitDialogLauncher launcher([this] { return &profile; },
                                       [&](const std::string& why) { problem = why; });

    dlgkit_test::whenModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("zipCode")->setText("60601");
        dialog->findChild<QLineEdit*>("stationId")->setText("KMDW");
        dialog->findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(launcher.Locations("http://127.0.0.1:9/LocMan.aspx?"));
    EXPECT_EQ(problem, "");
    EXPECT_EQ(profile.GetProfileStringDecoded("Setup", "ZIPCode"), "60601");
    EXPECT_EQ(profile.GetProfileStringDecoded("CurrentStation", "StationID"), "KMDW");
}

} // namespace
