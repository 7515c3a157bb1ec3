#pragma once

// The dialog kit's classes. A caller constructs one on the stack, runs `DoModal` (which returns
// when the user has closed the dialog) and lets it go. The declarations need no toolkit; the
// dialogs themselves are Qt and need the process's QApplication.

#include <string>

#define DLGKIT_EXPORT __attribute__((visibility("default")))

namespace settings {
class Profile;
}

// Base of every dialog of the kit: holds the host's profile, through which the dialog reads and
// writes the settings store.
class DLGKIT_EXPORT CDLL {
public:
    explicit CDLL(settings::Profile& app);
    virtual ~CDLL();
    CDLL(const CDLL&) = delete;
    CDLL& operator=(const CDLL&) = delete;

    // True when the dialog was closed with OK. Without a QApplication nothing is shown.
    virtual bool DoModal() = 0;

protected:
    settings::Profile& app_;
};

// The preferences: the sheet of the preferences library, loaded by name and opened at
// `startPage` (0 General .. 5 About). When that library is not installed, a message says so.
class DLGKIT_EXPORT CWxPrefDlg : public CDLL {
public:
    // `library` is the file name (searched beside this library, then by the dynamic loader) or
    // a path of the preferences library.
    CWxPrefDlg(settings::Profile& app, int startPage, std::string library = "libOptsheet.so");
    bool DoModal() override;

private:
    int startPage_;
    std::string library_;
};

// The location: ZIP code and optional station, with a way to browse the location-manager page.
// OK stores both in "Setup"/"ZIPCode" and "CurrentStation"/"StationID"; Cancel stores nothing.
class DLGKIT_EXPORT CWxLocDlg : public CDLL {
public:
    CWxLocDlg(settings::Profile& app, std::string locationManagerUrl);
    bool DoModal() override;

private:
    std::string url_;
};

// The installation wizard page in a web dialog.
class DLGKIT_EXPORT CWxInstWizDlg : public CDLL {
public:
    CWxInstWizDlg(settings::Profile& app, std::string url);
    bool DoModal() override;

private:
    std::string url_;
};

// The upgrade offer page in a web dialog.
class DLGKIT_EXPORT CPageboxDlg : public CDLL {
public:
    CPageboxDlg(settings::Profile& app, std::string url);
    bool DoModal() override;
    // After DoModal: the page's "Upgrade now" closed the box (the user took the offer).
    bool accepted() const { return accepted_; }

private:
    std::string url_;
    bool accepted_ = false;
};
