#include "ui/UpgradePart.h"

#include "data/ServerHosts.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/Trace.h"
#include "settings/Keys.h"
#include "settings/ProgramFolder.h"
#include "settings/RegistryHelpers.h"
#include "update/PackagedInstall.h"

#include <cstdio>

namespace ui {

namespace {

// A program the system's package manager installed leaves new versions to it.
bool IsPackaged() {
    return update::IsPackagedInstall(settings::ProgramFolder());
}

constexpr const char* kUpgradeBalloonTitle = "Nimbolt Update";
constexpr int kUpgradeBalloonMs = 10000;

// A build without a publisher key cannot verify an update: it never installs one, so an
// automatic upgrade becomes an offer, and the offer leads to the download page.
bool CanInstallUpdates() {
    return !update::PublisherKey().empty() && !IsPackaged();
}

} // namespace

intptr_t UpgradePart::onMessage(uint32_t msg, uintptr_t, intptr_t) {
    if (msg == update::kMsgForcedUpgrade)
        StartAutomaticUpgrade();
    else if (msg == update::kMsgGiveUp)
        OnUpgradeGaveUp();
    return 0;
}

bool UpgradePart::DownloadsRunning() const {
    return upgrader && upgrader->downloader() && upgrader->downloader()->WorkersRunning();
}

bool UpgradePart::TrayShown() {
    const platform::Tray* tray = host_.trayIcon();
    return tray && tray->available() && tray->isShown();
}

void UpgradePart::CheckDesignVersion() {
    const update::VersionCheck check = update::CheckForNewVersion(
        profile_, designData->record().newVersion, designData->record().newVersionUrl,
        CanInstallUpdates() ? designData->record().upgradeMode : 0);
    if (check == update::VersionCheck::Automatic)
        loop_.send(id_, update::kMsgForcedUpgrade);
    else if (check == update::VersionCheck::OfferRecorded)
        platform::Trace("main window: upgrade offer recorded: " + designData->record().newVersion);
}

void UpgradePart::TellUpgrade(const std::string& text) {
    platform::Trace("main window: upgrade: " + text);
    if (TrayShown())
        host_.trayIcon()->showBalloon(kUpgradeBalloonTitle, text, kUpgradeBalloonMs);
}

void UpgradePart::ShowUpgradeProgress(int done, int total) {
    const std::string version = upgrader ? upgrader->version() : std::string();
    host_.setTitle("Nimbolt - downloading the new version: " + std::to_string(done) + " of " +
                   std::to_string(total) + " files");
    // An automatic upgrade goes on quietly; one the user asked for tells how far it is.
    if (!upgrader || !upgrader->userAccepted())
        return;
    if (done < total)
        TellUpgrade("Downloading Nimbolt " + version + ": " + std::to_string(done) + " of " +
                    std::to_string(total) + " files");
    else
        TellUpgrade("Nimbolt " + version + " is downloaded. Nimbolt closes to install it.");
}

void UpgradePart::OnUpgradeGaveUp() {
    const bool told = upgrader && upgrader->userAccepted();
    const bool unverified = upgrader && upgrader->unverified();
    const std::string version = upgrader ? upgrader->version() : std::string();
    upgrader.reset();
    if (exiting())
        return;
    host_.restoreTitle(); // the place as the title again
    if (!told)
        return;
    // The user asked for it and waits: say once that it did not happen, why in plain words,
    // and that nothing changed.
    const std::string text =
        unverified ? "The update to Nimbolt " + version +
                         " could not be verified and was not installed. Nimbolt goes on as it is."
                   : "Nimbolt " + version +
                         " could not be downloaded and installed. Nimbolt goes on as it is.";
    if (TrayShown())
        TellUpgrade(text);
    else
        desktop_.messageBox().show(text, "Nimbolt", platform::MessageButtons::Ok,
                                   platform::MessageIcon::Information);
}

void UpgradePart::OpenDownloadPage() {
    const std::string version = settings::keys::kOfferedVersion.Read(profile_);
    const std::string url = data::Hosts().website +
                            "/Download/?CurVersion=" + update::kCurrentVersion +
                            "&NewVersion=" + version;
    platform::Trace("main window: upgrade to " + version +
                    " accepted; this build installs no "
                    "update, the download page opens: " +
                    url);
    if (options_.openInBrowser)
        options_.openInBrowser(url);
    else
        platform::OpenInBrowser(url);
}

void UpgradePart::StartAutomaticUpgrade(bool userAccepted) {
    if (!userAccepted && !CanInstallUpdates())
        return; // the version check offers it instead
    if (!upgrader) {
        update::CUpgrader::Environment environment;
        environment.downloadFolder = options_.updateFolder.empty()
                                         ? platform::DataHome() + "/nimbolt-update"
                                         : options_.updateFolder;
        environment.clientNumber =
            settings::ReadClientNumber(profile_, options_.install.allUsersInstall);
        environment.tellUser = [this](const std::string& text) {
            desktop_.messageBox().show(text, "Nimbolt", platform::MessageButtons::Ok,
                                       platform::MessageIcon::Information);
        };
        environment.report = [](const std::string& text) {
            std::fprintf(stderr, "Nimbolt: %s\n", text.c_str());
        };
        environment.progress = [this](int done, int total) {
            platform::Trace("main window: update files " + std::to_string(done) + " of " +
                            std::to_string(total));
            ShowUpgradeProgress(done, total);
        };
        upgrader =
            std::make_unique<update::CUpgrader>(loop_, id_, profile_, std::move(environment));
    }
    if (userAccepted) {
        // The offer's own version; its files come from the upgrade server's update list.
        const std::string version = settings::keys::kOfferedVersion.Read(profile_);
        platform::Trace("main window: upgrade to " + version + " accepted");
        host_.setTitle("Nimbolt - downloading the new version");
        upgrader->Start(version, data::Hosts().pages + "/Updates/list.aspx?", true);
        TellUpgrade("Downloading Nimbolt " + version + " ...");
        return;
    }
    platform::Trace("main window: automatic upgrade to " + designData->record().newVersion);
    upgrader->Start(designData->record().newVersion, designData->record().newVersionUrl);
}

void UpgradePart::ShowUpgradeOffer() {
    update::UpgradeOfferWaiting() = false;
    if (IsPackaged()) {
        // The offer page leads to an installer: say where the new version comes from instead.
        const std::string text =
            update::PackagedUpgradeText(settings::keys::kOfferedVersion.Read(profile_));
        if (TrayShown())
            TellUpgrade(text);
        else
            desktop_.messageBox().show(text, "Nimbolt", platform::MessageButtons::Ok,
                                       platform::MessageIcon::Information);
    } else if (dialogs_ && !host_.modalDialogOpen()) {
        host_.setModalDialogOpen(true);
        std::string address = update::UpgradeOfferAddress(
            profile_, settings::ReadClientNumber(profile_, options_.install.allUsersInstall),
            data::Hosts().pages + "/Upgrade/Upgrade.aspx?");
        // The stored base may carry keyword markers and placeholders, as every address opened.
        host_.substituteKeywords(address);
        platform::Trace("main window: upgrade offer " + address);
        const bool accepted = dialogs_->UpgradeOffer(address);
        host_.setModalDialogOpen(false);
        if (accepted && !exiting()) {
            if (CanInstallUpdates())
                StartAutomaticUpgrade(true);
            else
                OpenDownloadPage();
        }
    }
    if (!exiting())
        settings::keys::kUpgradeCount.Write(profile_, 5);
}

} // namespace ui
