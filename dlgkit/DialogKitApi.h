#pragma once

// What the program sees of the dialog kit: one entry table, reached by name in libDlgkit.so, so
// that the toolkit-free core can run the kit's Qt dialogs without linking Qt. Plain C++ only.

#include <cstdint>

namespace settings {
class Profile;
}

extern "C" {

// Each function runs its dialog modally on the calling (user-interface) thread and returns when
// the user has closed it: true for OK. The dialogs read and write the settings through the
// profile they are given; the program reads nothing back. A call made while the process has no
// desktop application object (QApplication) shows nothing and returns false.
struct NimboltDialogKit {
    uint32_t version; // kDialogKitVersion of the library that filled the table
    // `CWxPrefDlg`: the preferences sheet opened at startPage (0 General .. 5 About).
    bool (*preferences)(settings::Profile* profile, int startPage);
    // `CWxLocDlg`: ZIP code and station; the address is the location-manager page.
    bool (*location)(settings::Profile* profile, const char* locationManagerUrl);
    // `CWxInstWizDlg`: the installation wizard page.
    bool (*installWizard)(settings::Profile* profile, const char* url);
    // `CPageboxDlg`: the upgrade offer page; true only when the user took the offer.
    bool (*upgradePage)(settings::Profile* profile, const char* url);
};

using NimboltDialogKitEntry = const NimboltDialogKit* (*)();

} // extern "C"

namespace dlgkit {

// Raised whenever the table changes shape; the loader refuses a library built for another.
constexpr uint32_t kDialogKitVersion = 1;
constexpr const char* kDialogKitLibraryName = "libDlgkit.so";
constexpr const char* kDialogKitEntryName = "nimbolt_dialog_kit";

} // namespace dlgkit
