#pragma once

#include "ui/DialogLauncher.h"

#include <functional>
#include <string>
#include <vector>

namespace fakes {

// The dialog kit as a test sees it: each dialog is noted ("preferences 5", "locations",
// "wizard <address>", "upgrade <address>") and ends as if the user pressed OK.
class RecordingDialogs : public ui::DialogLauncher {
public:
    bool Preferences(int page) override { return note("preferences " + std::to_string(page)); }
    bool Locations(const std::string&) override { return note("locations"); }
    bool InstallWizard(const std::string& url) override { return note("wizard " + url); }
    bool UpgradeOffer(const std::string& url) override { return note("upgrade " + url); }

    std::vector<std::string> calls;
    // Runs while each dialog is open, as the program would be seen from inside it.
    std::function<void()> whileOpen;

private:
    bool note(std::string call) {
        calls.push_back(std::move(call));
        if (whileOpen)
            whileOpen();
        return true;
    }
};

} // namespace fakes
