#pragma once

#include <string>

namespace ui {

// The outside dialog library as the main window calls it. Each call runs a modal dialog and
// returns when the user has closed it; what the user chose lands in the settings store.
class DialogLauncher {
public:
    virtual ~DialogLauncher() = default;
    virtual bool Preferences(int startPage) = 0;
    virtual bool Locations(const std::string& locationManagerUrl) = 0;
    virtual bool InstallWizard(const std::string& url) = 0;
    // True when the user took the offer (the page's "Upgrade now").
    virtual bool UpgradeOffer(const std::string& url) = 0;
};

} // namespace ui
