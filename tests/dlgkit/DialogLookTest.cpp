// How the kit's dialogs look on a fresh machine: real widgets (offscreen) under a font
// configuration that names no default families, as a minimal system has. The text must come
// in a sans font, fit its widgets, and the preferences sheet must keep its size.
#include "dlgkit/Dlgkit.h"
#include "optsheet/Optsheet.h"
#include "tests/dlgkit/DialogDriver.h"
#include "tests/support/StoreFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <dlfcn.h>

namespace {

using dlgkit_test::whenModal;

void saveScreenshot(QWidget* w, const QString& name) {
    QDir().mkpath(ARTIFACTS_DIR);
    w->grab().save(QString(ARTIFACTS_DIR) + "/" + name + ".png");
}

// Whether a label or a button shows all of its text: it is at least as large as its text needs
// (a wrapped label as tall as its text at its width).
::testing::AssertionResult ShowsAllItsText(QWidget* w) {
    QSize needed = w->sizeHint();
    if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap())
        needed = {0, label->heightForWidth(label->width())};
    if (w->width() >= needed.width() && w->height() >= needed.height())
        return ::testing::AssertionSuccess();
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        text = button->text();
    return ::testing::AssertionFailure()
           << "\"" << text.toStdString() << "\" (" << w->objectName().toStdString() << ") is "
           << w->width() << "x" << w->height() << ", needs " << needed.width() << "x"
           << needed.height();
}

// Every text of the window that is shown now.
void ExpectEveryTextShown(QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !(qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) ||
                                         qobject_cast<QPushButton*>(w)))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w); label && label->text().isEmpty())
            continue;
        EXPECT_TRUE(ShowsAllItsText(w));
    }
}

// The text is set in the sans family the install brings, not in a monospaced or symbol font
// that the font configuration happens to list first.
void ExpectSansText(QWidget* w) {
    const QFontInfo shown(w->font());
    const auto* label = qobject_cast<QLabel*>(w);
    const std::string what = label ? label->text().toStdString() : w->objectName().toStdString();
    EXPECT_EQ(shown.family().toStdString(), "DejaVu Sans") << what;
    EXPECT_FALSE(shown.fixedPitch()) << what;
}

class DialogLookTest : public testing_support::StoreFixture {
protected:
    DialogLookTest() {
        void* library = dlopen(OPTSHEET_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        EXPECT_TRUE(library) << dlerror();
        sheet = library
                    ? reinterpret_cast<int (*)(settings::Profile*, int)>(dlsym(library, "DoModal"))
                    : nullptr;
    }
    int (*sheet)(settings::Profile*, int) = nullptr;
};

TEST_F(DialogLookTest, TheLocationDialogWritesInSansAndShowsAllItsText) {
    whenModal([](QWidget* dialog) {
        saveScreenshot(dialog, "location_dialog");
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                ExpectSansText(label);
        ExpectEveryTextShown(dialog);
        qobject_cast<QDialog*>(dialog)->reject();
    });
    CWxLocDlg(profile, "").DoModal();
}

// The sheet opens at the size its largest page needs and keeps it while the user goes through
// the tabs; every page shows all of its texts, the alert levels' list included, in sans.
TEST_F(DialogLookTest, ThePreferencesSheetKeepsOneSizeAndEveryPageShowsItsText) {
    ASSERT_TRUE(sheet);
    profile.WriteProfileInt("Options", "CustomLevel", 0); // the longest list of alerts
    std::vector<QSize> sizes;
    QStringList startupTexts;
    whenModal([](QWidget* w) { return w->objectName() == "preferencesSheet"; },
              [&](QWidget* w) {
                  auto* tabs = w->findChild<QTabWidget*>("pages");
                  ASSERT_TRUE(tabs);
                  for (int i = 0; i < tabs->count(); ++i) {
                      tabs->setCurrentIndex(i);
                      QApplication::processEvents();
                      sizes.push_back(w->size());
                      SCOPED_TRACE(tabs->tabText(i).toStdString());
                      ExpectEveryTextShown(tabs->currentWidget());
                      for (QLabel* label : tabs->currentWidget()->findChildren<QLabel*>())
                          if (!label->text().isEmpty() && label->isVisibleTo(w))
                              ExpectSansText(label);
                      saveScreenshot(w, "preferences_look_" + QString::number(i));
                  }
                  for (const char* name : {"autoStart", "fullDisplay"})
                      if (auto* box = w->findChild<QCheckBox*>(name))
                          startupTexts << box->text();
                  qobject_cast<QDialog*>(w)->reject();
              });
    sheet(&profile, 0);
    ASSERT_EQ(sizes.size(), 6u);
    for (const QSize& size : sizes)
        EXPECT_EQ(size, sizes.front());
    // This desktop has no "Windows startup": the program starts when the user logs in.
    EXPECT_EQ(startupTexts, (QStringList{"Start Nimbolt when you log in",
                                         "Open Nimbolt to full display when you log in"}));
}

// The Learn More window is wide enough that a window manager can show its whole title (set in
// a bold title font, beside a few frame buttons), and its texts are all there.
TEST_F(DialogLookTest, LearnMoreIsWideEnoughForItsTitle) {
    ASSERT_TRUE(sheet);
    int width = 0, titleWidth = 0;
    whenModal([](QWidget* w) { return w->objectName() == "preferencesSheet"; },
              [&](QWidget* w) {
                  whenModal([](QWidget* d) { return d->objectName() == "alertLearnMore"; },
                            [&](QWidget* d) {
                                saveScreenshot(d, "alert_learn_more");
                                ExpectSansText(d);
                                ExpectEveryTextShown(d);
                                width = d->width();
                                QFont title = d->font();
                                title.setBold(true);
                                titleWidth =
                                    QFontMetrics(title).horizontalAdvance(d->windowTitle());
                                qobject_cast<QDialog*>(d)->accept();
                            });
                  w->findChild<QPushButton*>("learnMore")->click();
                  qobject_cast<QDialog*>(w)->reject();
              });
    sheet(&profile, 3);
    EXPECT_GT(titleWidth, 0);
    EXPECT_GE(width, titleWidth + 120);
}

} // namespace
