#include "update/DownLoadInfo.h"

#include "data/FetchThread.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "settings/Keys.h"

#include <sys/stat.h>
#include <unistd.h>

namespace update {

namespace keys = settings::keys;

CDownLoadInfo::CDownLoadInfo(platform::EventLoop& loop, platform::TargetId owner,
                             settings::Profile& profile, std::string downloadFolder,
                             std::string client)
    : CBoltData(loop, owner), clientNumber(std::move(client).substr(0, 16)),
      folder(std::move(downloadFolder)), profile_(profile) {
    // A stored "FileInfo" is read but no longer trusted: the files' addresses, sizes and
    // checksums are never restored from the store, so only a list of this run can name them.
    (void)keys::kDownloadListKept.Read(profile_);
    allDownloaded = keys::kDownloadAllDone.Read(profile_) != 0;
    runMode = keys::kDownloadRunMode.Read(profile_);
    fileCount = keys::kDownloadFileCount.Read(profile_);
    if (fileCount < 0 || fileCount > kMaxListedFiles)
        fileCount = 0;
    programToRun = keys::kDownloadProgram.Read(profile_).substr(0, 80);
    totalBytes = keys::kDownloadTotalBytes.Read(profile_);
}

int CDownLoadInfo::CreateDataWindow() {
    if (!CBoltData::CreateDataWindow())
        return 0;
    if (!request_)
        request_ = NewRequestBlock(6096, 60000, kMsgListDone, kMsgListFailed);
    return 1;
}

void CDownLoadInfo::StopTimer(uint32_t& timer) {
    if (timer)
        loop().killTimer(hwnd(), timer);
    timer = 0;
}

void CDownLoadInfo::ArmListTimer() {
    if (listFailures > 5 && listTimer) {
        GiveUp();
        return;
    }
    if (!listReceived && !listTimer) {
        listTimer = kTimerList;
        loop().setTimer(hwnd(), kTimerList, tickMs_);
    }
}

void CDownLoadInfo::ArmDownloadTimer() {
    if (verificationFailures > 5 && downloadTimer) {
        Refuse("a downloaded file does not match the signed update list");
        return;
    }
    if (listReceived && !downloadTimer && !allDownloaded) {
        downloadTimer = kTimerDownload;
        loop().setTimer(hwnd(), kTimerDownload, tickMs_);
    }
}

void CDownLoadInfo::SetTick(int64_t periodMs) {
    if (periodMs == tickMs_)
        return;
    tickMs_ = periodMs;
    if (listTimer)
        loop().setTimer(hwnd(), kTimerList, tickMs_);
    if (downloadTimer)
        loop().setTimer(hwnd(), kTimerDownload, tickMs_);
}

void CDownLoadInfo::Refuse(std::string why) {
    refusal = std::move(why);
    GiveUp();
}

void CDownLoadInfo::GiveUp() {
    StopTimer(listTimer);
    StopTimer(downloadTimer);
    // Posted: the owner deletes this object when it hears of it.
    loop().post(hwndParent, kMsgGiveUp, 0, 0);
}

intptr_t CDownLoadInfo::handleMessage(uint32_t msg, uintptr_t wParam, intptr_t /*lParam*/) {
    switch (msg) {
    case platform::kMsgTimer:
        if (wParam == kTimerList) {
            StopTimer(listTimer);
            if (!listReceived)
                RequestList();
        } else if (wParam == kTimerDownload) {
            DownloadStep();
        }
        return 0;
    case kMsgListDone:
        worker_.reset();
        OnListReply();
        return 0;
    case kMsgListFailed:
        worker_.reset();
        OnListFailure();
        return 0;
    case kMsgFileDone:
        worker_.reset();
        CheckFile(static_cast<int>(wParam));
        return 0;
    case kMsgFileFailed:
        worker_.reset();
        OnDownloadFailure();
        return 0;
    default:
        return 0;
    }
}

void CDownLoadInfo::RequestList() {
    if (fetching || (worker_ && !worker_->finished()))
        return; // one exchange at a time on the one block
    request_->notifyParam = -1;
    request_->bufferSize = 6096;
    request_->msgDone = kMsgListDone;
    request_->msgFailed = kMsgListFailed;
    request_->setFilePath("");
    request_->setUrl(listAddress + "Magic=" + kDownloaderCode + "&RegNum=" + clientNumber);
    worker_ = data::StartFetch(request_, loop(), platform::ThreadPriority::Idle);
}

void CDownLoadInfo::OnListReply() {
    const std::optional<UpdateList> parsed = ParseUpdateList(request_->responseText());
    if (!parsed) {
        OnListFailure();
        return;
    }
    // Nothing of a list that cannot be verified is fetched, stored or run, and asking again
    // would bring the same list: the update ends here.
    std::string why =
        WhyListIsUntrusted(*parsed, publisherKey, expectedVersion, loop().clock().wallSeconds());
    if (!why.empty()) {
        listReceived = 0;
        Refuse(std::move(why));
        return;
    }
    list = parsed;
    listReceived = 1;
    programToRun = parsed->program;
    programParameters = parsed->parameters;
    runMode = parsed->runMode;
    fileCount = static_cast<int>(parsed->files.size());
    platform::MakeDirs(folder);
    settings::Profile::Batch batch(profile_);
    keys::kDownloadFileCount.Write(profile_, fileCount);
    keys::kDownloadProgram.Write(profile_, programToRun);
    keys::kDownloadRunMode.Write(profile_, runMode);
    totalBytes = 0;
    for (int i = 0; i < fileCount; ++i) {
        FileSlot& slot = files[static_cast<size_t>(i)];
        slot = FileSlot{parsed->files[static_cast<size_t>(i)], 0, 0};
        const UpdateFile& file = slot.listed;
        const settings::TextKey addressKey = keys::kDownloadFileAddress.At(i);
        if (addressKey.Read(profile_) != file.address) {
            slot.refetch = 1;
            addressKey.Write(profile_, file.address);
        }
        const settings::IntKey sizeKey = keys::kDownloadFileSize.At(i);
        const settings::IntKey doneKey = keys::kDownloadFileDone.At(i);
        slot.done = doneKey.Read(profile_);
        if (sizeKey.Read(profile_) == file.size) {
            struct stat st {};
            const std::string path = PathOf(file.localName);
            if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
                slot.refetch = 1;
                if (::lstat(path.c_str(), &st) == 0)
                    ::unlink(path.c_str()); // not a plain file: never written through
            } else if (slot.done && st.st_size != file.size) {
                ::unlink(path.c_str());
                slot.refetch = 1;
            }
        } else {
            slot.refetch = 1;
            sizeKey.Write(profile_, file.size);
        }
        const settings::IntKey checksumKey = keys::kDownloadFileChecksum.At(i);
        if (checksumKey.Read(profile_) != file.checksum) {
            slot.refetch = 1;
            checksumKey.Write(profile_, file.checksum);
        }
        // A file kept from an earlier run counts only while it is still the signed one: a
        // forgery that once passed the CRC would otherwise block every later update.
        if (!slot.refetch && slot.done && !MatchesSignedDigest(slot)) {
            ::unlink(PathOf(file.localName).c_str());
            slot.refetch = 1;
        }
        if (slot.refetch) {
            slot.done = 0;
            doneKey.Write(profile_, 0);
            keys::kDownloadFileHave.At(i).Write(profile_, 0);
        }
        totalBytes += file.size;
        allDownloaded = allDownloaded && slot.done;
    }
    keys::kDownloadTotalBytes.Write(profile_, static_cast<int>(totalBytes));
    TellProgress();
    if (allDownloaded)
        loop().post(hwndParent, kMsgAllFilesReady, 1, 0);
    else
        ArmDownloadTimer();
}

void CDownLoadInfo::OnListFailure() {
    ++listFailures;
    listReceived = 0;
    if (listFailures > 4)
        GiveUp();
    else
        ArmListTimer();
}

void CDownLoadInfo::DownloadStep() {
    if (fetching)
        return;
    if (allDownloaded) {
        StopTimer(downloadTimer);
        keys::kDownloadAllDone.Write(profile_, 1);
        loop().post(hwndParent, kMsgAllFilesReady, 1, 0);
        return;
    }
    for (int i = 0; i < fileCount; ++i) {
        if (!files[static_cast<size_t>(i)].done) {
            FetchFile(i);
            return;
        }
    }
    allDownloaded = 1; // the next tick completes
}

void CDownLoadInfo::FetchFile(int i) {
    if (fetching)
        return;
    fetching = 1;
    const UpdateFile& file = files[static_cast<size_t>(i)].listed;
    const int stored = keys::kDownloadFileHave.At(i).Read(profile_);
    request_->notifyParam = i;
    request_->bufferSize = -1;
    request_->msgDone = kMsgFileDone;
    request_->msgFailed = kMsgFileFailed;
    request_->ownerValue1 = stored;
    request_->ownerValue2 = file.size;
    request_->setUrl(file.address);
    request_->setFilePath(PathOf(file.localName));
    if (stored < file.size)
        worker_ = data::StartFetch(request_, loop(), platform::ThreadPriority::Idle);
    else
        loop().post(hwnd(), kMsgFileDone, static_cast<uintptr_t>(i), 0);
}

void CDownLoadInfo::CheckFile(int i) {
    fetching = 0;
    ArmDownloadTimer();
    if (i < 0 || i >= fileCount)
        return;
    FileSlot& slot = files[static_cast<size_t>(i)];
    const std::string path = PathOf(slot.listed.localName);
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists && S_ISREG(st.st_mode)) {
        int64_t size = 0;
        const auto crc = Crc16ArcOfFile(path, &size);
        if (crc && size == slot.listed.size && *crc == slot.listed.checksum &&
            MatchesSignedDigest(slot)) {
            slot.done = 1;
            keys::kDownloadFileDone.At(i).Write(profile_, 1);
            TellProgress();
            return;
        }
    }
    if (exists)
        ::unlink(path.c_str());
    keys::kDownloadFailedChecks.Write(profile_, verificationFailures);
    ++verificationFailures;
}

bool CDownLoadInfo::MatchesSignedDigest(const FileSlot& slot) const {
    return !slot.listed.sha256.empty() &&
           Sha256OfFile(PathOf(slot.listed.localName)) == slot.listed.sha256;
}

void CDownLoadInfo::TellProgress() const {
    if (!onProgress)
        return;
    int done = 0;
    for (int i = 0; i < fileCount; ++i)
        done += files[static_cast<size_t>(i)].done ? 1 : 0;
    onProgress(done, fileCount);
}

void CDownLoadInfo::OnDownloadFailure() {
    ++downloadFailures;
    fetching = 0;
    if (downloadFailures > 4)
        GiveUp();
    else
        ArmDownloadTimer();
}

std::optional<std::string> CDownLoadInfo::VerifiedProgram(std::string* why) const {
    auto refuse = [why](const std::string& reason) -> std::optional<std::string> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (!list || !listReceived || !refusal.empty())
        return refuse("no trusted update list was received in this run");
    // The list was verified when it came; the files are checked again now, as they may have
    // been changed on disk since.
    for (int i = 0; i < fileCount; ++i) {
        const FileSlot& slot = files[static_cast<size_t>(i)];
        if (!slot.done || !MatchesSignedDigest(slot))
            return refuse("a downloaded file does not match the signed update list");
    }
    return PathOf(list->program);
}

} // namespace update
