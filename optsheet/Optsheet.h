#pragma once

// Exports of the preferences library (libOptsheet.so). Every entry point takes the host's
// profile, through which the sheet reads and writes the host's settings store; none owns it.

#define OPTSHEET_EXPORT __attribute__((visibility("default")))

namespace settings {
class Profile;
}

extern "C" {
// The "Nimbolt Preferences" sheet opened at `page` (0 General .. 5 About; out of range: 0).
// 1 when closed with OK, 2 with Cancel (0 when there is no desktop to show it on).
OPTSHEET_EXPORT int DoModal(settings::Profile* app, int page);
// The "About Nimbolt" dialog.
OPTSHEET_EXPORT void About(settings::Profile* app);
}

// The same two as classes: a fresh sheet or dialog for every run.
class OPTSHEET_EXPORT CPreSheet {
public:
    explicit CPreSheet(settings::Profile* app);
    CPreSheet& operator=(const CPreSheet&) { return *this; }
    // 1 when the sheet was closed with OK, else 0; opens at the first page.
    int DoModal();
};

class OPTSHEET_EXPORT CAboutDialog {
public:
    explicit CAboutDialog(settings::Profile* app);
    CAboutDialog& operator=(const CAboutDialog&) { return *this; }
    int DoModal(); // 1 when closed with OK, else 0
};
