/*
 * Runs the location dialog on the stored ZIP code and station id, and writes both back only when
 * the user accepts it.
 */
#include "dlgkit/DesktopApplication.h"
#include "dlgkit/Dlgkit.h"
#include "dlgkit/LocationDialog.h"
#include "dlgkit/LocationInput.h"
#include "dlgkit/PageboxClient.h"
#include "settings/Keys.h"
#include "settings/Profile.h"

CWxLocDlg::CWxLocDlg(settings::Profile& app, std::string locationManagerUrl)
    : CDLL(app), url_(std::move(locationManagerUrl)) {}

bool CWxLocDlg::DoModal() {
    if (!dlgkit::desktopApplication("location dialog"))
        return false;
    const auto zip = QString::fromStdString(settings::keys::kZipCode.Read(app_));
    const auto station = QString::fromStdString(settings::keys::kStationId.Read(app_));
    // A place picked on the location-manager page lands in the dialog's fields.
    dlgkit::LocationDialog* shown = nullptr;
    std::function<void()> browse;
    if (!url_.empty())
        browse = [url = url_, &shown] {
            std::string chosen;
            if (dlgkit::choosePage(url, "Nimbolt Locations", chosen) != 2 || !shown)
                return;
            if (auto choice = dlgkit::locationChoiceOf(chosen))
                shown->choose(QString::fromStdString(choice->zip),
                              QString::fromStdString(choice->station));
        };

    dlgkit::LocationDialog dialog(zip, station, std::move(browse));
    shown = &dialog;
    // Cancel, or closing the window, leaves both stored values untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The OK button is only enabled for a pair that may be stored.
    settings::keys::kZipCode.Write(app_, dialog.zip().toStdString());
    settings::keys::kStationId.Write(app_, dialog.station().toStdString());
    return true;
}
