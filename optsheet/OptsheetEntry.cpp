// The library's entry points. Each takes the host's profile first and then looks for the
// marker file that keeps string settings plain.
#include "optsheet/Optsheet.h"

#include "dlgkit/DesktopApplication.h"
#include "optsheet/PreferencesSheet.h"
#include "optsheet/Store.h"

namespace {

int RunSheet(int page) {
    if (!dlgkit::desktopApplication("preferences"))
        return 0;
    optsheet::CPreferencesSheet sheet(page < 0 || page >= optsheet::kPages ? 0 : page);
    return sheet.run();
}

} // namespace

extern "C" int DoModal(settings::Profile* app, int page) {
    optsheet::EnterLibrary(app);
    return RunSheet(page);
}

extern "C" void About(settings::Profile* app) {
    optsheet::EnterLibrary(app);
    if (dlgkit::desktopApplication("about"))
        optsheet::RunAboutDialog();
}

CPreSheet::CPreSheet(settings::Profile* app) {
    optsheet::EnterLibrary(app);
}

int CPreSheet::DoModal() {
    return RunSheet(0) == 1 ? 1 : 0;
}

CAboutDialog::CAboutDialog(settings::Profile* app) {
    optsheet::EnterLibrary(app);
}

int CAboutDialog::DoModal() {
    if (!dlgkit::desktopApplication("about"))
        return 0;
    return optsheet::RunAboutDialog();
}
