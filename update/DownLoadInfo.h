#pragma once

#include "data/BoltData.h"
#include "settings/Profile.h"
#include "update/UpdateList.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace update {

// Messages on the downloader's own window.
constexpr uint32_t kMsgFileDone = 32918;   // 0x8096, wParam = file index
constexpr uint32_t kMsgFileFailed = 32919; // 0x8097
constexpr uint32_t kMsgListDone = 32920;   // 0x8098
constexpr uint32_t kMsgListFailed = 32921; // 0x8099
// To the owner.
constexpr uint32_t kMsgAllFilesReady = 32924; // 0x809C, wParam 1
constexpr uint32_t kMsgGiveUp = 32927;        // 0x809F, wParam 0
constexpr uint32_t kTimerDownload = 1012;
constexpr uint32_t kTimerList = 1013;
constexpr int64_t kDownloadTickMs = 60000;
// The pace of a download the user asked for and waits on: one step a second.
constexpr int64_t kPromptTickMs = 1000;

// Fetches the files of a new version: asks the list address for the file list, refuses it at
// once unless it is signed by the publisher for the expected version and not expired, compares
// it with what earlier runs stored, downloads one missing or changed file per 60-s tick into
// the download folder and checks each by size, CRC-16/ARC and its signed SHA-256 (a file that
// fails is deleted and fetched again; one kept from an earlier run is checked again). Tells its
// owner when all files are in place (32924) or when it gives up (32927; `refusal` then says
// why, when the list or a file could not be verified).
class CDownLoadInfo : public data::CBoltData {
public:
    static constexpr const char* kDownloaderCode = "47";

    // `folder`: where the listed files go (created when missing).
    CDownLoadInfo(platform::EventLoop& loop, platform::TargetId owner, settings::Profile& profile,
                  std::string folder, std::string clientNumber);

    int CreateDataWindow() override;
    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

    void SetListAddress(std::string address) { listAddress = std::move(address).substr(0, 1024); }
    // The version the list must install (the offered one).
    void SetExpectedVersion(std::string version) { expectedVersion = std::move(version); }
    void ArmListTimer();
    void ArmDownloadTimer();
    // The period of the list and download timers (60 s unless the user waits); timers that run
    // take the new period at once.
    void SetTick(int64_t periodMs);

    // The installer to start: the full path of the list's program when the list of this run
    // was trusted (see WhyListIsUntrusted) and every listed file on disk matches its signed
    // digest now. nullopt (with the reason in `why`) otherwise.
    std::optional<std::string> VerifiedProgram(std::string* why = nullptr) const;
    std::string PathOf(const std::string& localName) const { return folder + "/" + localName; }

    std::string listAddress;
    std::string expectedVersion;
    std::string publisherKey{PublisherKey()};
    std::string clientNumber;
    std::string folder;
    std::string programToRun;
    std::string programParameters;
    int runMode = 0;
    int fileCount = 0;
    struct FileSlot {
        UpdateFile listed;
        int done = 0;
        int refetch = 0;
    };
    std::array<FileSlot, kMaxListedFiles> files{};
    int listReceived = 0;
    int allDownloaded = 0;
    int fetching = 0;
    int64_t totalBytes = 0;
    int listFailures = 0;
    int downloadFailures = 0;
    int verificationFailures = 0;
    uint32_t listTimer = 0;
    uint32_t downloadTimer = 0;
    // The list of this run, when one was parsed and trusted.
    std::optional<UpdateList> list;
    // Why the list or a file was refused (empty while nothing was): the update cannot be
    // verified, and the downloader gave up.
    std::string refusal;
    // Told the files in place and the file count after the list and after each check.
    std::function<void(int done, int total)> onProgress;

private:
    void RequestList();
    void OnListReply();
    void OnListFailure();
    void DownloadStep();
    void FetchFile(int i);
    void CheckFile(int i);
    bool MatchesSignedDigest(const FileSlot& slot) const;
    void Refuse(std::string why);
    void OnDownloadFailure();
    void GiveUp();
    void StopTimer(uint32_t& timer);
    void TellProgress() const;

    settings::Profile& profile_;
    int64_t tickMs_ = kDownloadTickMs;
    std::shared_ptr<data::CFetchRequest> request_;
    platform::Worker worker_;
};

} // namespace update
