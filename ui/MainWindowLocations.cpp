// The main window's side of the places: the launcher's entry, a place entered by a page or
// the command line, the install wizard and the context menu.
#include "platform/Trace.h"
#include "platform/WindowsVersion.h"
#include "settings/Keys.h"
#include "settings/ProgramFolder.h"
#include "ui/AltoviewDlg.h"
#include "ui/ContextMenu.h"

namespace ui {

void CAltoviewDlg::SetAppModelID() {
    if (platform::CurrentSystemVersion().atLeast(6, 1))
        desktop_.setDesktopFileName(kAppModelId);
}

void CAltoviewDlg::EnterZip(const std::string& action) {
    const std::optional<std::string> zip = ZipOfEnterZipAction(action);
    if (!zip)
        return;
    settings::keys::kZipCode.Write(profile_, *zip);
    settings::keys::kStationId.Write(profile_, "");
    ReloadAndRestart();
}

void CAltoviewDlg::SetLocationAndOpenDialog(const std::string& zip, const std::string& stationId) {
    requestContext_.SetPlace(zip, stationId); // cut to 9 and 19 characters
    const data::RequestContext& request = requestContext_.current();
    settings::keys::kZipCode.Write(profile_, request.zipCode);
    settings::keys::kStationId.Write(profile_, request.stationId);
    PassAddresses();
    ArmDeferredAction(DeferredAction::Locations);
}

void CAltoviewDlg::OpenInstallWizard() {
    if (modalOpen || !dialogs_ || exiting())
        return;
    modalOpen = true;
    SelectTab("_TAB_LIVE_");
    weatherData->StopPolling();
    connection_->Disable();
    std::string wizard = designData->record().insWiz;
    TargetAgent().SubstituteKeywords(wizard);
    dialogs_->InstallWizard(wizard);
    modalOpen = false;
    if (exiting())
        return; // the exit closed the dialog: nothing restarts
    ReloadAndRestart();
}

void CAltoviewDlg::OpenContextMenu() {
    TrackContextMenu(desktop_.menu().cursorPosition());
}

void CAltoviewDlg::TrackContextMenu(platform::Point at) {
    locations_->TrackContextMenu(at);
}

} // namespace ui
