#include "optsheet/PreferencesSheet.h"

#include "dlgkit/ByNameExports.h"
#include "dlgkit/ByNameLibrary.h"
#include "dlgkit/DesktopApplication.h"
#include "optsheet/Store.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <dlfcn.h>

namespace optsheet {

void MakeMedium(QWidget* widget) {
    QFont font = widget->font();
    font.setWeight(QFont::Medium);
    widget->setFont(font);
}

CPreferencesSheet::CPreferencesSheet(int startPage) {
    setWindowTitle("Nimbolt Preferences");
    setObjectName("preferencesSheet");
    dlgkit::useDialogFont(this);
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("pages");
    tabs_->tabBar()->setUsesScrollButtons(false); // all six tabs in view
    layout->addWidget(tabs_);

    using PageMaker = std::unique_ptr<SheetPage> (*)();
    constexpr PageMaker kMakers[kPages] = {MakeGeneralPage,    MakeForecastPage,
                                           MakeConnectionPage, MakeAlertManagerPage,
                                           MakeMyAlertsPage,   MakeAboutPage};
    const char* captions[kPages] = {"General",    "Forecast Options",
                                    "Connection", "Alerts Notification",
                                    "MyAlerts",   "About Nimbolt"};
    // One size for the sheet, the one its largest page needs: measured on pages made and filled
    // as the tabs make theirs and then let go (filling reads the store, never writes), so that
    // the sheet keeps its size as the user visits the tabs.
    QSize largest;
    for (PageMaker make : kMakers) {
        std::unique_ptr<SheetPage> probe = make();
        probe->setFont(font());
        probe->createOnce();
        largest = largest.expandedTo(probe->sizeHint());
    }
    for (int i = 0; i < kPages; ++i) {
        std::unique_ptr<SheetPage> page = kMakers[i]();
        page->setMinimumSize(largest);
        pages_[static_cast<size_t>(i)] = page.get();
        tabs_->addTab(page.release(), captions[i]);
    }

    // OK and Cancel only: no Apply, no Help.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &CPreferencesSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPreferencesSheet::reject);
    layout->addWidget(buttons);

    showPage(startPage);
    connect(tabs_, &QTabWidget::currentChanged, this, &CPreferencesSheet::showPage);
    setFixedSize(sizeHint());
}

namespace {
// The keyboard goes to the first control of a page when it is first shown.
void FocusFirstControl(QWidget* page) {
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()) {
            w->setFocus();
            return;
        }
    }
}
} // namespace

void CPreferencesSheet::showPage(int index) {
    if (index < 0 || index >= kPages)
        return;
    SheetPage* page = pages_[static_cast<size_t>(index)];
    const bool first = !page->created();
    page->createOnce();
    if (tabs_->currentIndex() != index)
        tabs_->setCurrentIndex(index);
    if (first)
        FocusFirstControl(page);
}

void CPreferencesSheet::accept() {
    for (int i = 0; i < kPages; ++i) {
        SheetPage* page = pages_[static_cast<size_t>(i)];
        if (!page->created())
            continue;
        if (const auto refusal = page->check()) {
            tabs_->setCurrentIndex(i);
            QMessageBox box(QMessageBox::Warning, "Nimbolt Preferences", *refusal, QMessageBox::Ok,
                            this);
            box.setObjectName("refusal");
            dlgkit::useDialogFont(&box);
            box.exec();
            return; // the sheet stays open on that page
        }
    }
    if (settings::Profile* host = Library().host) {
        settings::Profile::Batch batch(*host);
        for (SheetPage* page : pages_)
            if (page->created())
                page->save();
    }
    QDialog::accept();
}

int CPreferencesSheet::run() {
    return exec() == QDialog::Accepted ? 1 : 2;
}

void ShowInPagebox(const std::string& url) {
    if (url.empty())
        return;
    std::string error;
    auto show = reinterpret_cast<PageboxDoModal>(
        dlgkit::findByName(dlgkit::kPageboxLibraryName, dlgkit::kDoModalName, error));
    if (show)
        show(Library().host, url.c_str());
}

void OpenOutside(const std::string& url) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

} // namespace optsheet
