#pragma once

// The main window's dialog launcher on top of the dialog kit, loaded by name on first use.
// Toolkit-free: a program that links this runs without Qt until a dialog is asked for.

#include "dlgkit/DialogKitApi.h"
#include "ui/DialogLauncher.h"

#include <functional>
#include <string>
#include <vector>

namespace dlgkit {

class KitDialogLauncher : public ui::DialogLauncher {
public:
    // `profile` gives the application's profile when a dialog opens (the store may be opened
    // after the launcher is made). `report` hears, once, why the kit cannot be loaded; every
    // call then returns false without showing anything. `candidates`, when given, replace the
    // usual search of loadDialogKit().
    explicit KitDialogLauncher(std::function<settings::Profile*()> profile,
                               std::function<void(const std::string&)> report = {},
                               std::vector<std::string> candidates = {});

    bool Preferences(int startPage) override;
    bool Locations(const std::string& locationManagerUrl) override;
    bool InstallWizard(const std::string& url) override;
    bool UpgradeOffer(const std::string& url) override;

private:
    const NimboltDialogKit* kit();
    // Runs `dialog` with the kit and the profile; false when either is missing.
    bool run(const std::function<bool(const NimboltDialogKit&, settings::Profile*)>& dialog);

    std::function<settings::Profile*()> profile_;
    std::function<void(const std::string&)> report_;
    std::vector<std::string> candidates_;
    const NimboltDialogKit* kit_ = nullptr;
    bool reported_ = false;
};

} // namespace dlgkit
