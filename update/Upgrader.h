#pragma once

#include "platform/EventLoop.h"
#include "settings/Profile.h"
#include "update/DownLoadInfo.h"

#include <functional>
#include <memory>
#include <string>

namespace update {

constexpr uint32_t kMsgForcedUpgrade = 32903; // 0x8087, to the main window
constexpr uint32_t kMsgUpgradeExit = 32904;   // 0x8088, to the main window: end the program

// The version this program is, as the version check compares it.
constexpr const char* kCurrentVersion = NIMBOLT_VERSION; // from the project() line

// Process-wide: a manual-mode offer was recorded and not yet shown.
bool& UpgradeOfferWaiting();
// Process-wide: the installer was started in this process (at most once).
bool& InstallerStarted();

// What the version check decided for one design arrival.
enum class VersionCheck { Nothing, Automatic, OfferRecorded };

// Design arrived: with an offered address longer than 5 characters and this version sorting
// below the offered one (text comparison, case ignored), automatic mode (flag 1) asks for the
// upgrader, any other mode records the offer (waiting flag, "Design"/"NewVersion" and
// "Design"/"NewManuVersionURL", plain).
VersionCheck CheckForNewVersion(settings::Profile& profile, const std::string& offeredVersion,
                                const std::string& offeredAddress, int upgradeMode);

// One chance to show a waiting offer: true when it is to be shown now ("UpgradeCount" below
// 2); otherwise the count goes down by one. False when no offer waits.
bool TakeOfferChance(settings::Profile& profile);

// The offer page's address from the stored version and base (`defaultBase` when none).
std::string UpgradeOfferAddress(settings::Profile& profile, const std::string& clientNumber,
                                const std::string& defaultBase);

// Drives an automatic upgrade: owns the downloader, starts the verified installer once all
// files are ready, then asks the main window to end the program. A build with no publisher key
// never downloads nor installs anything.
class CUpgrader : public platform::MessageTarget {
public:
    struct Environment {
        std::string downloadFolder;
        std::string clientNumber;
        // Tells the user (OK only) before an installer whose list asks for it starts.
        std::function<void(const std::string&)> tellUser;
        // Notes why an installer was refused or failed to start.
        std::function<void(const std::string&)> report;
        // Files in place so far, of how many (after the list and after each file's check).
        std::function<void(int done, int total)> progress;
    };

    CUpgrader(platform::EventLoop& loop, platform::TargetId mainWindow, settings::Profile& profile,
              Environment environment);
    ~CUpgrader() override;
    CUpgrader(const CUpgrader&) = delete;
    CUpgrader& operator=(const CUpgrader&) = delete;

    // Offered version `version` (above 7.0 as a number, else nothing), list address `listUrl`.
    // `userAccepted`: the user took a manual offer, which needs no version floor; the user
    // waits for it, so the list and the files come one a second, not one a minute.
    void Start(const std::string& version, const std::string& listUrl, bool userAccepted = false);
    // Whether the user asked for this upgrade (then the user hears how it goes), and its version.
    bool userAccepted() const { return userAccepted_; }
    // After a give-up: whether the update was refused because it could not be verified (no
    // publisher key, a list not signed by the publisher for this version or expired, a file that
    // never matched its signed digest), rather than because it could not be downloaded.
    bool unverified() const { return unverified_; }
    const std::string& version() const { return version_; }

    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

    platform::TargetId hwnd() const { return id_; }
    CDownLoadInfo* downloader() const { return downloader_.get(); }
    int installerPid() const { return installerPid_; }

    static constexpr const char* kRunNotice =
        "Nimbolt has new features! Your Nimbolt will now be updated automatically.";

private:
    void OnAllFilesReady();
    void OnGiveUp();
    void Refuse(const std::string& why);

    platform::EventLoop& loop_;
    platform::TargetId mainWindow_;
    settings::Profile& profile_;
    Environment environment_;
    platform::TargetId id_ = 0;
    std::unique_ptr<CDownLoadInfo> downloader_;
    int installerPid_ = 0;
    bool userAccepted_ = false;
    bool unverified_ = false;
    std::string version_;
};

} // namespace update
