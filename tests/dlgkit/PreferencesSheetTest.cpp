// The preferences library's sheet and About dialog on real widgets (offscreen), loaded by name
// as the kit loads it, with a real settings store.
#include "dlgkit/ByNameExports.h"
#include "dlgkit/Dlgkit.h"
#include "optsheet/Optsheet.h"
#include "tests/dlgkit/DialogDriver.h"
#include "tests/support/StoreFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <dlfcn.h>

#include <cstdlib>

namespace {

using dlgkit_test::whenModal;

bool isSheet(QWidget* w) {
    return w->objectName() == "preferencesSheet";
}

// Records a failure naming the missing widget but returns null instead of stopping, so callers
// guard the result or assert on it.
template <class W> W* child(QWidget* parent, const char* name) {
    W* found = parent->findChild<W*>(name);
    EXPECT_TRUE(found) << name;
    return found;
}

// A missing button is reported by child and then skipped.
void click(QWidget* parent, const char* name) {
    if (auto* button = child<QAbstractButton>(parent, name))
        button->click();
}

// A message box of the sheet: its text, then `button` pressed.
void answerBox(const char* name, QString& text, QMessageBox::StandardButton button) {
    // Must be called before the action that opens the box, since that action blocks until the box
    // closes; the text lands in the caller's variable through the reference.
    whenModal([name](QWidget* w) { return w->objectName() == name; },
              [&text, button](QWidget* w) {
                  auto* box = qobject_cast<QMessageBox*>(w);
                  ASSERT_TRUE(box);
                  text = box->text();
                  box->button(button)->click();
              });
}

void saveScreenshot(QWidget* w, const QString& name) {
    QDir().mkpath(ARTIFACTS_DIR);
    w->grab().save(QString(ARTIFACTS_DIR) + "/" + name + ".png");
}

class PreferencesSheetTest : public testing_support::StoreFixture {
protected:
    PreferencesSheetTest() {
        // RTLD_NOW resolves every symbol at load, so a broken library fails here; an entry point
        // that is not exported stays null, and tests assert on it first.
        void* library = dlopen(OPTSHEET_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        EXPECT_TRUE(library) << dlerror();
        sheet = library ? reinterpret_cast<OptsheetDoModal>(dlsym(library, "DoModal")) : nullptr;
        about = library ? reinterpret_cast<void (*)(settings::Profile*)>(dlsym(library, "About"))
                        : nullptr;
    }

    // Runs the sheet at `page`; `act` drives it and closes it.
    int runSheet(int page, std::function<void(QWidget*)> act) {
        // The callback is registered before the sheet is called, because the call only returns
        // once the sheet closes.
        whenModal(isSheet, std::move(act));
        return sheet(&profile, page);
    }

    OptsheetDoModal sheet = nullptr;
    void (*about)(settings::Profile*) = nullptr;
};

TEST_F(PreferencesSheetTest, OpensAtTheAskedPageOrTheFirstAndCancelGivesTwo) {
    ASSERT_TRUE(sheet);
    // Out-of-range pages, 7 and -1, open the first page; 4 and 5 open as asked. Cancel makes the
    // sheet return 2.
    const std::pair<int, int> cases[] = {{7, 0}, {-1, 0}, {4, 4}, {5, 5}};
    for (const auto& [asked, shown] : cases) {
        int current = -1;
        QString caption;
        EXPECT_EQ(runSheet(asked,
                           [&](QWidget* w) {
                               current = child<QTabWidget>(w, "pages")->currentIndex();
                               caption = w->windowTitle();
                               click(w, "cancel");
                           }),
                  2);
        EXPECT_EQ(current, shown) << asked;
        EXPECT_EQ(caption, "Nimbolt Preferences");
    }
    EXPECT_EQ(profile.GetProfileInt("Setup", "UNIT", -1), -1); // Cancel wrote nothing
}

TEST_F(PreferencesSheetTest, UnitsChosenInTheKitsSheetAreStoredAtOk) {
    // A stored 1 is shown as "Alerts Only" and, left untouched, written back as 1 at OK.
    profile.WriteProfileInt("Options", "TaskbarOption", 1);
    whenModal(isSheet, [](QWidget* w) {
        auto* celsius = child<QRadioButton>(w, "celsius");
        ASSERT_TRUE(celsius);
        EXPECT_EQ(child<QComboBox>(w, "taskbarOption")->currentText(), "Alerts Only");
        celsius->click();
        saveScreenshot(w, "preferences_general");
        click(w, "ok");
    });
    // Through CWxPrefDlg, OK on the real sheet gives true.
    EXPECT_TRUE(CWxPrefDlg(profile, 0, OPTSHEET_LIBRARY).DoModal());
    EXPECT_EQ(profile.GetProfileInt("Setup", "UNIT", -1), 1);
    EXPECT_EQ(profile.GetProfileInt("Options", "TaskbarOption", -1), 1);
    // VisualToolTip was never set, yet OK writes it: the shown page stores its values even when
    // unchanged.
    EXPECT_EQ(profile.GetProfileInt("Options", "VisualToolTip", -1), 1);
    // Pages never shown write nothing.
    EXPECT_EQ(profile.GetProfileInt("Options", "CustomLevel", -1), -1);
    EXPECT_EQ(profile.GetProfileInt("Local", "Thres", -1), -1);
}

TEST_F(PreferencesSheetTest, EmptyMinutesBoxKeepsTheSheetOpenAndClearAllSurvivesCancel) {
    profile.WriteProfileInt("Local", "Mon2", 1);
    profile.WriteProfileStringEncoded("Local", "Max2", "99");
    QString refusal;
    int pageAfterRefusal = -1;
    bool monitorAfterClear = true;
    const int result = runSheet(4, [&](QWidget* w) {
        // The stored "99" is shown with two decimals.
        EXPECT_EQ(child<QLineEdit>(w, "maxValue")->text(), "99.00");
        // Clear All writes to the store at once: Mon2 becomes 0 and Max2 "120.000000" even though
        // the sheet is then cancelled, while Thres, written only at OK, stays absent.
        click(w, "clearAll");
        monitorAfterClear = child<QCheckBox>(w, "monitor")->isChecked();
        child<QLineEdit>(w, "minutes")->clear();
        // The refusal box is expected before OK is clicked; OK with empty minutes is refused and
        // the sheet stays open on page 4.
        answerBox("refusal", refusal, QMessageBox::Ok);
        click(w, "ok");
        pageAfterRefusal = child<QTabWidget>(w, "pages")->currentIndex();
        click(w, "cancel");
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(refusal, "Enter a positive integer.");
    EXPECT_EQ(pageAfterRefusal, 4);
    EXPECT_FALSE(monitorAfterClear);
    EXPECT_EQ(profile.GetProfileInt("Local", "Mon2", -1), 0);
    EXPECT_EQ(profile.GetProfileStringDecoded("Local", "Max2"), "120.000000");
    EXPECT_EQ(profile.GetProfileInt("Local", "Thres", -1), -1);
}

// The wait before the same alert sounds again counts from when the user opened the alert (the
// program stamps it then, data/CustomAlerts): the page says so beside the minutes.
TEST_F(PreferencesSheetTest, TheMinutesSayWhenTheWaitStarts) {
    QString note;
    runSheet(4, [&](QWidget* w) {
        // The note is read only if the label exists, so a missing one fails through child and the
        // contains checks.
        if (auto* label = child<QLabel>(w, "waitNote"))
            note = label->text();
        saveScreenshot(w, "preferences-myalerts-wait");
        click(w, "cancel");
    });
    EXPECT_TRUE(note.contains("counts from when you open the alert")) << note.toStdString();
    EXPECT_TRUE(note.contains("Until you open it")) << note.toStdString();
}

TEST_F(PreferencesSheetTest, ConnectionAsksBeforeStartUpGoesOffAndDetectsTheProxy) {
    // The variable names a proxy per scheme; the stored result comes from the http entry, host
    // gate.example in lower case and port 8080. It is removed after the run so later tests do not
    // see it.
    setenv("http_proxy", "http=Gate.Example:8080;ftp=gate:21", 1);
    QString question;
    bool stillChecked = false;
    const int result = runSheet(2, [&](QWidget* w) {
        auto* autoStart = child<QCheckBox>(w, "autoStart");
        ASSERT_TRUE(autoStart && autoStart->isChecked());
        // Answering No to the question keeps start-up on, so the box stays checked and AutoStart
        // is stored as 1.
        answerBox("startupQuestion", question, QMessageBox::No);
        autoStart->click();
        stillChecked = autoStart->isChecked();
        // The address field stays disabled while the proxy box is unchecked; Auto-detect checks
        // it, enables the address and clears the user name.
        EXPECT_FALSE(child<QLineEdit>(w, "proxyAddress")->isEnabled());
        child<QLineEdit>(w, "proxyUserName")->setText("ann");
        click(w, "autoDetect");
        EXPECT_TRUE(child<QCheckBox>(w, "checkProxy")->isChecked());
        EXPECT_TRUE(child<QLineEdit>(w, "proxyAddress")->isEnabled());
        EXPECT_EQ(child<QLineEdit>(w, "proxyUserName")->text(), "");
        click(w, "ok");
    });
    unsetenv("http_proxy");
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(question.startsWith("By disabling the National Vederiv Service alert start-up"));
    EXPECT_TRUE(stillChecked);
    EXPECT_EQ(profile.GetProfileInt("Options", "AutoStart", -1), 1);
    EXPECT_EQ(profile.GetProfileInt("Options", "CheckProxy", -1), 1);
    EXPECT_EQ(profile.GetProfileStringDecoded("Options", "ProxyAddress"), "gate.example");
    // The address is stored encoded, so the raw value differs from the plain host.
    EXPECT_NE(profile.GetProfileString("Options", "ProxyAddress"), "gate.example");
    EXPECT_EQ(profile.GetProfileInt("Options", "ProxyPort", -1), 8080);
}

TEST_F(PreferencesSheetTest, TypingStopsAtTheCapAndALongerStoredTextIsRefusedAtOk) {
    // The stored user name of 120 characters is longer than the 100 the fields allow.
    profile.WriteProfileStringEncoded("Options", "ProxyUserName", std::string(120, 'u'));
    profile.WriteProfileInt("Options", "CheckProxy", 1);
    QString refusal;
    int lengthAfterTyping = 0, lengthAfterDeleting = 0, addressLength = 0;
    const int result = runSheet(2, [&](QWidget* w) {
        auto* user = child<QLineEdit>(w, "proxyUserName");
        auto* address = child<QLineEdit>(w, "proxyAddress");
        ASSERT_TRUE(user && address);
        user->setFocus();
        // end(false) moves the cursor to the end without selecting, so typed keys append instead
        // of replacing the text.
        user->end(false);
        QTest::keyClicks(user, "xy");
        lengthAfterTyping = static_cast<int>(user->text().size());
        QTest::keyClick(user, Qt::Key_Backspace);
        lengthAfterDeleting = static_cast<int>(user->text().size());
        address->setFocus();
        QTest::keyClicks(address, QString(105, 'a'));
        addressLength = static_cast<int>(address->text().size());
        answerBox("refusal", refusal, QMessageBox::Ok);
        // OK is refused because the user name is still 119 characters; Cancel then closes the
        // sheet without storing anything.
        click(w, "ok");
        click(w, "cancel");
    });
    EXPECT_EQ(result, 2);
    // Typing at the cap adds nothing, so 120 stays 120, while Backspace still shortens it to 119;
    // the 105 characters typed into the address stop at 100.
    EXPECT_EQ(lengthAfterTyping, 120);
    EXPECT_EQ(lengthAfterDeleting, 119);
    EXPECT_EQ(addressLength, 100);
    EXPECT_EQ(refusal, "Enter no more than 100 characters.");
    EXPECT_EQ(profile.GetProfileStringDecoded("Options", "ProxyUserName"), std::string(120, 'u'));
}

TEST_F(PreferencesSheetTest, CustomizedRuleTurnsTheLevelToCustom) {
    profile.WriteProfileInt("Options", "CustomLevel", 0);
    QString title;
    bool sliderShown = true, silenceShown = true;
    const int result = runSheet(3, [&](QWidget* w) {
        EXPECT_EQ(child<QLabel>(w, "levelTitle")->text(),
                  "High (Recommended for Your Safety - 23 Alerts)");
        // The rule dialog's callback is registered before customSetting is clicked, because that
        // click blocks until the dialog closes.
        whenModal([](QWidget* d) { return d->objectName() == "customizeAlerts"; },
                  [](QWidget* d) {
                      auto* tornadoWatch = child<QCheckBox>(d, "active181");
                      ASSERT_TRUE(tornadoWatch);
                      EXPECT_FALSE(tornadoWatch->isChecked());
                      // The all-day box of a rule stays disabled until the rule is active.
                      EXPECT_FALSE(child<QCheckBox>(d, "allDay181")->isEnabled());
                      tornadoWatch->click();
                      EXPECT_TRUE(child<QCheckBox>(d, "allDay181")->isEnabled());
                      click(d, "ok");
                  });
        click(w, "customSetting");
        title = child<QLabel>(w, "levelTitle")->text();
        // Once the level is Custom, the slider and the silence group are hidden.
        sliderShown = child<QSlider>(w, "level")->isVisibleTo(w);
        silenceShown = w->findChild<QWidget*>("silenceGroup")->isVisibleTo(w);
        saveScreenshot(w, "preferences_alerts_custom");
        click(w, "ok");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(title, "Custom");
    EXPECT_FALSE(sliderShown);
    EXPECT_FALSE(silenceShown);
    // OK stores level 3 for the custom setting and the rule activated in the dialog as 1.
    EXPECT_EQ(profile.GetProfileInt("Options", "CustomLevel", -1), 3);
    EXPECT_EQ(profile.GetProfileInt("Options", "Alert181", -1), 1);
    EXPECT_EQ(profile.GetProfileInt("Options", "EndTimeMAlert2", -1), 59);
}

TEST_F(PreferencesSheetTest, AboutDialogShowsTheUpdateChoiceAndWritesItAtOk) {
    ASSERT_TRUE(about);
    // A stored update choice of "3" selects noUpdateNotice; picking notifyUpdates stores "2" at
    // OK.
    profile.WriteProfileString("Web", "UPDN", "3");
    profile.WriteProfileStringEncoded("Reg", "WXID", "12345678901234567890");
    bool quietChosen = false;
    QString client;
    whenModal([](QWidget* w) { return w->objectName() == "aboutDialog"; },
              [&](QWidget* w) {
                  quietChosen = child<QRadioButton>(w, "noUpdateNotice")->isChecked();
                  client = child<QLabel>(w, "clientNumber")->text();
                  child<QRadioButton>(w, "notifyUpdates")->click();
                  click(w, "ok");
              });
    about(&profile);
    EXPECT_TRUE(quietChosen);
    // Only the first 16 of the 20 characters of the stored ID are shown.
    EXPECT_EQ(client, "1234567890123456");
    EXPECT_EQ(profile.GetProfileString("Web", "UPDN"), "2");
}

TEST_F(PreferencesSheetTest, ExportedClassesGiveOneForOkAndZeroOtherwise) {
    // The exported class maps OK to 1 and Cancel to 0, unlike the sheet's own 1 and 2.
    const std::pair<const char*, int> cases[] = {{"ok", 1}, {"cancel", 0}};
    for (const auto& [button, result] : cases) {
        int page = -1;
        // button is copied into an init-capture because a structured binding cannot be captured by
        // a lambda before C++20.
        whenModal(isSheet, [&page, button = button](QWidget* w) {
            page = child<QTabWidget>(w, "pages")->currentIndex();
            click(w, button);
        });
        EXPECT_EQ(CPreSheet(&profile).DoModal(), result) << button;
        // CPreSheet takes no page and opens at the first.
        EXPECT_EQ(page, 0);
    }
    whenModal([](QWidget* w) { return w->objectName() == "aboutDialog"; },
              [](QWidget* w) { click(w, "ok"); });
    EXPECT_EQ(CAboutDialog(&profile).DoModal(), 1);
    // OK alone on the About dialog stores the update choice, here "2".
    EXPECT_EQ(profile.GetProfileString("Web", "UPDN"), "2");
}

} // namespace
