#include "update/Upgrader.h"

#include "platform/Messages.h"
#include "settings/Keys.h"
#include "update/StartProgram.h"

#include <strings.h>

#include <cstdio>
#include <locale>
#include <sstream>

namespace update {

bool& UpgradeOfferWaiting() {
    static bool waiting = false;
    return waiting;
}

bool& InstallerStarted() {
    static bool started = false;
    return started;
}

VersionCheck CheckForNewVersion(settings::Profile& profile, const std::string& offeredVersion,
                                const std::string& offeredAddress, int upgradeMode) {
    if (offeredAddress.size() <= 5)
        return VersionCheck::Nothing;
    if (::strcasecmp(kCurrentVersion, offeredVersion.c_str()) >= 0)
        return VersionCheck::Nothing;
    if (upgradeMode == 1)
        return VersionCheck::Automatic;
    UpgradeOfferWaiting() = true;
    settings::keys::kOfferedVersion.Write(profile, offeredVersion);
    settings::keys::kOfferedPage.Write(profile, offeredAddress);
    return VersionCheck::OfferRecorded;
}

bool TakeOfferChance(settings::Profile& profile) {
    if (!UpgradeOfferWaiting())
        return false;
    const int count = settings::keys::kUpgradeCount.Read(profile);
    if (count < 2)
        return true;
    settings::keys::kUpgradeCount.Write(profile, count - 1);
    return false;
}

std::string UpgradeOfferAddress(settings::Profile& profile, const std::string& clientNumber,
                                const std::string& defaultBase) {
    const std::string version = settings::keys::kOfferedVersion.Read(profile);
    // Read as it was written (plain): a decoded read would garble a plainly stored address.
    std::string base = settings::keys::kOfferedPage.Read(profile);
    if (base.empty())
        base = defaultBase;
    return base + "RegID=" + clientNumber + "&CurVersion=" + kCurrentVersion +
           "&NewVersion=" + version + "&_cy=400";
}

namespace {

// The version as a number, read in the C locale ("7.01" → 7.01; text after the number ignored).
double VersionNumber(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    return in.fail() ? 0 : value;
}

} // namespace

CUpgrader::CUpgrader(platform::EventLoop& loop, platform::TargetId mainWindow,
                     settings::Profile& profile, Environment environment)
    : loop_(loop), mainWindow_(mainWindow), profile_(profile),
      environment_(std::move(environment)) {
    id_ = loop_.addTarget(this);
}

CUpgrader::~CUpgrader() {
    downloader_.reset();
    if (id_)
        loop_.removeTarget(id_);
}

void CUpgrader::Start(const std::string& version, const std::string& listUrl, bool userAccepted) {
    if (!userAccepted && !(VersionNumber(version) > 7.0))
        return;
    version_ = version;
    userAccepted_ = userAccepted_ || userAccepted;
    if (PublisherKey().empty()) {
        Refuse("this build trusts no update publisher");
        return;
    }
    if (!downloader_) {
        auto made = std::make_unique<CDownLoadInfo>(
            loop_, id_, profile_, environment_.downloadFolder, environment_.clientNumber);
        if (!made->CreateDataWindow())
            return;
        made->onProgress = environment_.progress;
        downloader_ = std::move(made);
    }
    downloader_->SetListAddress(listUrl);
    downloader_->SetExpectedVersion(version);
    downloader_->SetTick(userAccepted_ ? kPromptTickMs : kDownloadTickMs);
    downloader_->ArmListTimer();
    downloader_->ArmDownloadTimer();
}

intptr_t CUpgrader::handleMessage(uint32_t msg, uintptr_t /*wParam*/, intptr_t /*lParam*/) {
    if (msg == kMsgAllFilesReady)
        OnAllFilesReady();
    else if (msg == kMsgGiveUp)
        OnGiveUp();
    return 0;
}

void CUpgrader::OnAllFilesReady() {
    if (!InstallerStarted() && downloader_) {
        // This program still is the old version although the installer of this version ran in
        // an earlier run: it did not take. Running it again by itself would end the program
        // at every start; the user may still take the offer.
        if (!userAccepted_ && settings::keys::kInstallerVersion.Read(profile_) == version_) {
            if (environment_.report)
                environment_.report("the installer of " + version_ +
                                    " ran before and did not replace this version; it is not "
                                    "run again by itself");
            OnGiveUp();
            return;
        }
        std::string why;
        // Only a file of this run's signed list, checked against its digest just now, runs.
        const auto program = downloader_->VerifiedProgram(&why);
        if (!program) {
            Refuse(why);
            return;
        }
        if (downloader_->runMode == 0 && environment_.tellUser)
            environment_.tellUser(kRunNotice);
        installerPid_ = StartProgramDirectly(*program, downloader_->programParameters,
                                             downloader_->folder, &why);
        if (!installerPid_) {
            // Ending the program now would leave the user with nothing: keep running, as
            // after a downloader that gave up.
            if (environment_.report)
                environment_.report("the update was not installed: " + why);
            OnGiveUp();
            return;
        }
        InstallerStarted() = true;
        settings::keys::kInstallerVersion.Write(profile_, version_);
    }
    loop_.post(mainWindow_, kMsgUpgradeExit, 0, 0);
}

void CUpgrader::Refuse(const std::string& why) {
    if (environment_.report)
        environment_.report("the update could not be verified and was not installed: " + why);
    unverified_ = true;
    OnGiveUp();
}

void CUpgrader::OnGiveUp() {
    if (downloader_ && !downloader_->refusal.empty() && !unverified_) {
        Refuse(downloader_->refusal);
        return;
    }
    downloader_.reset();
    loop_.post(mainWindow_, kMsgGiveUp, 0, 0);
}

} // namespace update
