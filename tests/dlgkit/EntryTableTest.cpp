// The path the program takes: the kit found by name and its dialog run through the table.
#include "dlgkit/DialogKitLoader.h"
#include "tests/dlgkit/DialogDriver.h"
#include "tests/dlgkit/StoreFixture.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class EntryTableTest : public dlgkit_test::StoreFixture {};

TEST_F(EntryTableTest, TheLocationDialogRunsThroughTheLoadedTable) {
    std::string error;
    // loadDialogKit signals failure with a null table and puts the reason in `error`, which the
    // assertion prints.
    const NimboltDialogKit* kit = dlgkit::loadDialogKit(error);
    ASSERT_TRUE(kit) << error;

    // Registered before the call below, because the location entry blocks in its modal dialog
    // until the callback presses OK.
    dlgkit_test::whenModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("zipCode")->setText("60601");
        dialog->findChild<QLineEdit*>("stationId")->setText("KMDW");
        dialog->findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok)->click();
    });
    // The table's location entry returns true only on confirmation; the values it stored are read
    // back decoded.
    EXPECT_TRUE(kit->location(&profile, "http://127.0.0.1:9/LocMan.aspx?"));
    EXPECT_EQ(profile.GetProfileStringDecoded("Setup", "ZIPCode"), "60601");
    EXPECT_EQ(profile.GetProfileStringDecoded("CurrentStation", "StationID"), "KMDW");
}

} // namespace
