// The entry table that the program resolves by name: each function runs one of the kit's
// dialogs on the stack, as a caller linking the kit would.
#include "dlgkit/DialogKitApi.h"
#include "dlgkit/Dlgkit.h"

namespace {

bool runPreferences(settings::Profile* profile, int startPage) {
    return profile && CWxPrefDlg(*profile, startPage).DoModal();
}
bool runLocation(settings::Profile* profile, const char* url) {
    return profile && CWxLocDlg(*profile, url ? url : "").DoModal();
}
bool runInstallWizard(settings::Profile* profile, const char* url) {
    return profile && CWxInstWizDlg(*profile, url ? url : "").DoModal();
}
// True when the user took the offer.
bool runUpgradePage(settings::Profile* profile, const char* url) {
    if (!profile)
        return false;
    CPageboxDlg dialog(*profile, url ? url : "");
    return dialog.DoModal() && dialog.accepted();
}

constexpr NimboltDialogKit kTable{dlgkit::kDialogKitVersion, runPreferences, runLocation,
                                  runInstallWizard, runUpgradePage};

} // namespace

extern "C" DLGKIT_EXPORT const NimboltDialogKit* nimbolt_dialog_kit() {
    return &kTable;
}
