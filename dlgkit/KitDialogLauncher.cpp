/*
 * Opens the main window's dialogs through the dialog kit, which is loaded on first need and then
 * kept. Each public call goes through run(), which asks the profile callback first and loads the
 * kit only after that, so no load is tried while there is no profile. A failed load leaves the kit
 * unset, so later calls try again, but the report callback hears only the first failure.
 */
#include "dlgkit/KitDialogLauncher.h"

#include "dlgkit/DialogKitLoader.h"

namespace dlgkit {

KitDialogLauncher::KitDialogLauncher(std::function<settings::Profile*()> profile,
                                     std::function<void(const std::string&)> report,
                                     std::vector<std::string> candidates)
    : profile_(std::move(profile)), report_(std::move(report)), candidates_(std::move(candidates)) {
}

const NimboltDialogKit* KitDialogLauncher::kit() {
    if (kit_)
        return kit_;
    std::string error;
    kit_ = candidates_.empty() ? loadDialogKit(error) : loadDialogKitFrom(candidates_, error);
    if (!kit_ && !reported_) {
        reported_ = true;
        if (report_)
            report_(error);
    }
    return kit_;
}

bool KitDialogLauncher::run(
    const std::function<bool(const NimboltDialogKit&, settings::Profile*)>& dialog) {
    settings::Profile* profile = profile_ ? profile_() : nullptr;
    // Short-circuits: a missing profile skips loading the kit entirely, and a missing kit makes
    // the call return false without running the dialog.
    const NimboltDialogKit* k = profile ? kit() : nullptr;
    return k && dialog(*k, profile);
}

bool KitDialogLauncher::Preferences(int startPage) {
    return run([&](const NimboltDialogKit& k, settings::Profile* p) {
        return k.preferences(p, startPage);
    });
}

bool KitDialogLauncher::Locations(const std::string& locationManagerUrl) {
    return run([&](const NimboltDialogKit& k, settings::Profile* p) {
        return k.location(p, locationManagerUrl.c_str());
    });
}

bool KitDialogLauncher::InstallWizard(const std::string& url) {
    return run([&](const NimboltDialogKit& k, settings::Profile* p) {
        return k.installWizard(p, url.c_str());
    });
}

bool KitDialogLauncher::UpgradeOffer(const std::string& url) {
    return run([&](const NimboltDialogKit& k, settings::Profile* p) {
        return k.upgradePage(p, url.c_str());
    });
}

} // namespace dlgkit
