/*
 * Tests CWxPrefDlg, which loads a preferences library by file name and runs its DoModal export. A
 * missing library or export gives a message box named preferencesUnavailable and a false result;
 * otherwise the page is passed on and the sheet's result becomes a bool.
 */
#include "dlgkit/Dlgkit.h"
#include "tests/dlgkit/DialogDriver.h"
#include "tests/support/StoreFixture.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace {

using dlgkit_test::whenModal;

class PreferencesDialogTest : public testing_support::StoreFixture {};

TEST_F(PreferencesDialogTest, SaysSoWhenThePreferencesLibraryIsMissing) {
    struct Case {
        const char* what;
        std::string library;
        const char* reason; // in the message's details
    };
    const Case cases[] = {
        {"not installed", "libNimboltNoSuchSheet.so", "libNimboltNoSuchSheet.so"},
        {"no DoModal export", DLGKIT_LIBRARY, "no entry point DoModal"},
    };
    for (const auto& c : cases) {
        QString text, details;
        // The same message text is expected for both causes; only its details name the library or
        // the missing entry point.
        whenModal([](QWidget* w) { return w->objectName() == "preferencesUnavailable"; },
                  [&](QWidget* w) {
                      auto* box = qobject_cast<QMessageBox*>(w);
                      ASSERT_TRUE(box);
                      text = box->text();
                      details = box->detailedText();
                      box->button(QMessageBox::Ok)->click();
                  });
        EXPECT_FALSE(CWxPrefDlg(profile, 2, c.library).DoModal()) << c.what;
        EXPECT_EQ(text, "Preferences are not available: the preferences library is not installed.")
            << c.what;
        EXPECT_TRUE(details.contains(c.reason)) << c.what << ": " << details.toStdString();
    }
}

TEST_F(PreferencesDialogTest, OpensTheSheetAtTheGivenPageWithTheHostsSettings) {
    struct Case {
        int page;
        int sheetResult;
        bool ok;
    };
    // FakeOptsheet answers with the stored Result; only 1 gives true, and the Page it records
    // shows the page was passed through unchanged.
    const Case cases[] = {{0, 1, true}, {5, 2, false}, {3, 0, false}};
    for (const auto& c : cases) {
        profile.WriteProfileInt("FakeOptsheet", "Result", c.sheetResult);
        EXPECT_EQ(CWxPrefDlg(profile, c.page, FAKE_OPTSHEET_LIBRARY).DoModal(), c.ok) << c.page;
        EXPECT_EQ(profile.GetProfileInt("FakeOptsheet", "Page", -1), c.page);
    }
}

} // namespace
