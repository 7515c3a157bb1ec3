/*
 * Drives the kit's location dialog on offscreen widgets against a test settings store. Each test
 * registers a callback with whenModal before CWxLocDlg::DoModal blocks; the callback finds the
 * fields through LocationForm, edits them and presses a button. The test then checks DoModal's
 * result and the stored ZIP code and station. The helpers read values both decoded and raw, so a
 * test can see the encoded storage and prove that Cancel leaves the stored bytes untouched.
 */
#include "dlgkit/Dlgkit.h"
#include "tests/dlgkit/DialogDriver.h"
#include "tests/dlgkit/LoadedLibraries.h"
#include "tests/support/StoreFixture.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using dlgkit_test::isLoaded;
using dlgkit_test::whenModal;

// Finds the dialog's widgets by object name; a missing one stays null, and each test asserts
// complete() before touching any of them.
struct LocationForm {
    explicit LocationForm(QWidget* dialog)
        : zip(dialog->findChild<QLineEdit*>("zipCode")),
          station(dialog->findChild<QLineEdit*>("stationId")),
          problem(dialog->findChild<QLabel*>("problem")),
          browse(dialog->findChild<QPushButton*>("browseLocations")) {
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttons");
        // OK and Cancel both come from the button box, so both stay null when the box is absent.
        ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
    }
    bool complete() const { return zip && station && problem && browse && ok && cancel; }

    QLineEdit* zip;
    QLineEdit* station;
    QLabel* problem;
    QPushButton* browse;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

class LocationDialogTest : public testing_support::StoreFixture {
protected:
    std::string storedZip() { return profile.GetProfileStringDecoded("Setup", "ZIPCode"); }
    std::string storedStation() {
        return profile.GetProfileStringDecoded("CurrentStation", "StationID");
    }
    std::string rawZip() { return profile.GetProfileString("Setup", "ZIPCode", "<none>"); }
    std::string rawStation() {
        return profile.GetProfileString("CurrentStation", "StationID", "<none>");
    }
};

TEST_F(LocationDialogTest, OkStoresTheEnteredLocationEncoded) {
    whenModal([](QWidget* dialog) {
        LocationForm form(dialog);
        ASSERT_TRUE(form.complete());
        // The spaces around the digits are trimmed: OK stays enabled and the stored value is
        // "10001".
        form.zip->setText(" 10001 ");
        form.station->setText("KNYC");
        EXPECT_TRUE(form.ok->isEnabled());
        form.ok->click();
    });
    EXPECT_TRUE(CWxLocDlg(profile, "").DoModal());

    EXPECT_EQ(storedZip(), "10001");
    EXPECT_EQ(storedStation(), "KNYC");
    // Both are kept in the program's encoded form, as its other readers expect.
    EXPECT_NE(rawZip(), "10001");
    EXPECT_NE(rawStation(), "KNYC");
}

TEST_F(LocationDialogTest, ShowsTheCurrentLocationAndCancelStoresNothing) {
    ASSERT_TRUE(profile.WriteProfileStringEncoded("Setup", "ZIPCode", "90210"));
    ASSERT_TRUE(profile.WriteProfileStringEncoded("CurrentStation", "StationID", "KLAX"));
    // Raw values are captured before the dialog runs, so the check after Cancel compares stored
    // bytes, not decoded text.
    const std::string zipBefore = rawZip();
    const std::string stationBefore = rawStation();

    QString shownZip, shownStation;
    whenModal([&](QWidget* dialog) {
        LocationForm form(dialog);
        ASSERT_TRUE(form.complete());
        shownZip = form.zip->text();
        shownStation = form.station->text();
        form.zip->setText("10001");
        // Both fields are changed before Cancel, so any write would show up in the raw values.
        form.station->setText("");
        form.cancel->click();
    });
    EXPECT_FALSE(CWxLocDlg(profile, "").DoModal());

    EXPECT_EQ(shownZip, "90210");
    EXPECT_EQ(shownStation, "KLAX");
    EXPECT_EQ(rawZip(), zipBefore);
    EXPECT_EQ(rawStation(), stationBefore);
}

TEST_F(LocationDialogTest, AnEmptyStationReplacesTheOldOne) {
    ASSERT_TRUE(profile.WriteProfileStringEncoded("Setup", "ZIPCode", "90210"));
    ASSERT_TRUE(profile.WriteProfileStringEncoded("CurrentStation", "StationID", "KLAX"));
    whenModal([](QWidget* dialog) {
        LocationForm form(dialog);
        ASSERT_TRUE(form.complete());
        form.zip->setText("10001");
        form.station->clear();
        form.ok->click();
    });
    EXPECT_TRUE(CWxLocDlg(profile, "").DoModal());
    EXPECT_EQ(storedZip(), "10001");
    EXPECT_EQ(rawStation(), ""); // the server chooses the station again
}

TEST_F(LocationDialogTest, InvalidEntriesCannotBeConfirmed) {
    ASSERT_TRUE(profile.WriteProfileStringEncoded("Setup", "ZIPCode", "90210"));
    const std::string zipBefore = rawZip();
    struct Case {
        const char* zip;
        const char* station;
    };
    const Case invalid[] = {
        {"", ""},          {"1234", ""},       {"123456", ""},
        {"12a45", "KNYC"}, {"10001", "K-NYC"}, {"10001", "ABCDEFGHIJKLMNOPQRST"}, // 20 characters
    };
    std::vector<std::string> accepted;
    whenModal([&](QWidget* dialog) {
        LocationForm form(dialog);
        ASSERT_TRUE(form.complete());
        for (const auto& c : invalid) {
            form.zip->setText(c.zip);
            form.station->setText(c.station);
            // A case counts as accepted if OK is enabled or no complaint is shown; each invalid
            // pair must both disable OK and explain why.
            if (form.ok->isEnabled() || form.problem->text().isEmpty())
                accepted.push_back(std::string(c.zip) + "/" + c.station);
            // Return in a field must not confirm what the button would not.
            QTest::keyClick(form.zip, Qt::Key_Return);
            // If Return closed the dialog the loop stops; DoModal then returns true and the
            // EXPECT_FALSE below fails.
            if (!dialog->isVisible())
                return;
        }
        // Correcting the entry clears the complaint.
        form.zip->setText("10001");
        form.station->setText("KNYC");
        EXPECT_TRUE(form.ok->isEnabled());
        EXPECT_TRUE(form.problem->text().isEmpty());
        form.cancel->click();
    });
    EXPECT_FALSE(CWxLocDlg(profile, "").DoModal());
    // front() is only read when the expectation fails, since gtest evaluates the streamed message
    // only then, so an empty list is never read.
    EXPECT_TRUE(accepted.empty()) << accepted.front();
    EXPECT_EQ(rawZip(), zipBefore);
}

TEST_F(LocationDialogTest, BrowsingNeedsAnAddress) {
    bool enabled = true;
    whenModal([&](QWidget* dialog) {
        LocationForm form(dialog);
        ASSERT_TRUE(form.complete());
        enabled = form.browse->isEnabled();
        form.cancel->click();
    });
    // An empty page address is passed, so the browse button must start disabled.
    CWxLocDlg(profile, "").DoModal();
    EXPECT_FALSE(enabled);
}

TEST_F(LocationDialogTest, TheWebEngineIsNotStartedUnlessThePageIsBrowsed) {
    whenModal([](QWidget* dialog) {
        LocationForm form(dialog);
        ASSERT_TRUE(form.complete());
        EXPECT_TRUE(form.browse->isEnabled());
        form.cancel->click();
    });
    CWxLocDlg(profile, "http://127.0.0.1:9/LocMan.aspx?").DoModal();
    // Starting the engine costs tens of MiB; a tray program that changes its location never
    // shows a page and must not pay for it.
    EXPECT_FALSE(isLoaded("libPagebox.so"));
    // isLoaded scans this process's memory map, so neither the page library nor the web engine may
    // have been mapped by opening and cancelling the dialog.
    EXPECT_FALSE(isLoaded("libQt6WebEngine"));
}

} // namespace
