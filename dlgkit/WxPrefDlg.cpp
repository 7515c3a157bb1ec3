/*
 * Shows the preferences sheet from a separately loaded library, or an information box when the
 * library's entry point cannot be found.
 */
#include "dlgkit/ByNameExports.h"
#include "dlgkit/ByNameLibrary.h"
#include "dlgkit/DesktopApplication.h"
#include "dlgkit/Dlgkit.h"

#include <QMessageBox>

CWxPrefDlg::CWxPrefDlg(settings::Profile& app, int startPage, std::string library)
    : CDLL(app), startPage_(startPage), library_(std::move(library)) {}

bool CWxPrefDlg::DoModal() {
    if (!dlgkit::desktopApplication("preferences"))
        return false;
    std::string error;
    auto doModal = reinterpret_cast<OptsheetDoModal>(
        dlgkit::findByName(library_, dlgkit::kDoModalName, error));
    if (doModal)
        return doModal(&app_, startPage_) == 1;

    QMessageBox box(QMessageBox::Information, "Nimbolt Preferences",
                    "Preferences are not available: the preferences library is not installed.",
                    QMessageBox::Ok);
    box.setObjectName("preferencesUnavailable");
    dlgkit::useDialogFont(&box);
    // The lookup's error goes into the box's detailed text, which is shown only on request.
    box.setDetailedText(QString::fromStdString(error));
    box.exec();
    return false;
}
