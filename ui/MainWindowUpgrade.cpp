// Newer versions: the offer in manual mode, the upgrader in automatic mode.
#include "data/ServerHosts.h"
#include "platform/Paths.h"
#include "platform/Trace.h"
#include "settings/ProcessValues.h"
#include "settings/RegistryHelpers.h"
#include "ui/AltoviewDlg.h"

#include <cstdio>

namespace ui {

void CAltoviewDlg::CheckDesignVersion() {
    const update::VersionCheck check = update::CheckForNewVersion(
        profile_, designData->newVersion, designData->newVersionUrl, designData->upgradeMode);
    if (check == update::VersionCheck::Automatic)
        loop_.send(id_, update::kMsgForcedUpgrade);
}

void CAltoviewDlg::StartAutomaticUpgrade(bool userAccepted) {
    if (!upgrader) {
        update::CUpgrader::Environment environment;
        environment.downloadFolder =
            updateFolder.empty() ? platform::DataHome() + "/nimbolt-update" : updateFolder;
        environment.clientNumber =
            app::ReadClientNumber(profile_, app::Process().allUsersInstall != 0);
        environment.tellUser = [this](const std::string& text) {
            desktop_.messageBox().show(text, "Nimbolt", platform::MessageButtons::Ok,
                                       platform::MessageIcon::Information);
        };
        environment.report = [](const std::string& text) {
            std::fprintf(stderr, "Nimbolt: %s\n", text.c_str());
        };
        environment.progress = [this](int done, int total) {
            const std::string text =
                "Nimbolt - downloading the new version: " + std::to_string(done) + " of " +
                std::to_string(total) + " files";
            platform::Trace("main window: " + text);
            if (surface)
                surface->setTitle(text);
        };
        upgrader =
            std::make_unique<update::CUpgrader>(loop_, id_, profile_, std::move(environment));
    }
    if (userAccepted) {
        // The offer's own version; its files come from the upgrade server's update list.
        const std::string version =
            profile_.GetProfileString("Design", "NewVersion", update::kCurrentVersion);
        platform::Trace("main window: upgrade to " + version + " accepted");
        if (surface)
            surface->setTitle("Nimbolt - downloading the new version");
        upgrader->Start(version, data::Hosts().pages + "/Updates/list.aspx?", true);
        return;
    }
    platform::Trace("main window: automatic upgrade to " + designData->newVersion);
    upgrader->Start(designData->newVersion, designData->newVersionUrl);
}

void CAltoviewDlg::ShowUpgradeOffer() {
    update::UpgradeOfferWaiting() = false;
    if (dialogs_ && !modalOpen) {
        modalOpen = true;
        const std::string address = update::UpgradeOfferAddress(
            profile_, app::ReadClientNumber(profile_, app::Process().allUsersInstall != 0),
            data::Hosts().pages + "/Upgrade/Upgrade.aspx?");
        platform::Trace("main window: upgrade offer " + address);
        const bool accepted = dialogs_->UpgradeOffer(address);
        modalOpen = false;
        if (accepted && !exiting())
            StartAutomaticUpgrade(true);
    }
    if (!exiting())
        profile_.WriteProfileInt("Design", "UpgradeCount", 5);
}

} // namespace ui
