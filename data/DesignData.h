#pragma once

#include "data/BoltData.h"
#include "data/DesignReplies.h"
#include "platform/EventLoop.h"
#include "settings/KeyTable.h"
#include "settings/Profile.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace data {

// Messages on the design object's own window (wParam: the job index).
constexpr uint32_t kMsgDesignReply = 32870;        // 0x8066
constexpr uint32_t kMsgDesignFailed = 32871;       // 0x8067
constexpr uint32_t kMsgDesignImageDone = 32872;    // 0x8068
constexpr uint32_t kMsgDesignImageFailed = 32873;  // 0x8069
constexpr uint32_t kMsgAnnouncementReply = 32914;  // 0x8092
constexpr uint32_t kMsgAnnouncementFailed = 32915; // 0x8093
constexpr uint32_t kMsgDesignReady = 32883;        // 0x8073 to the main window, wParam 1
constexpr uint32_t kTimerDesignRefresh = 209;

// The design's download jobs, by index.
enum DesignJob {
    kJobBackground = 0,
    kJobMask = 1,
    kJobLeftBar = 2,
    kJobTopBar = 3,
    kJobAffiliate = 4,
    kJobBrand = 5,
    kJobExtraFile = 6,
    kDesignJobCount = 7
};

// What the design request sends (besides the directory's address).
struct DesignRequestValues {
    std::string zipCode;
    std::string stationId;
    int units = 0;
    long long clientNumber = 0;
    int random = 0;
    int level = 0;
    int downloadId = 0;
};

// The address of a design request: the directory's prefix and the query.
std::string DesignRequestUrl(const std::string& prefix, const DesignRequestValues& values);

// The form body built from "ReqParas": "&"-separated names of fewer than 20 characters, each
// as name=$$name$$ for the keyword agent to fill in.
std::string DesignRequestBody(const std::string& reqParas);

// The local file for a picture's address: the part after the last "/" (when that "/" stands
// after position 6) inside `folder`. Empty when the address gives no name or the name is not a
// safe file name.
std::string DesignLocalFile(const std::string& url, const std::string& folder);

// The design server's look of the main window (colours, skin pictures, tabs, links, periods),
// fetched on timer 209, kept in the settings store (section "Design", plus "Links" and
// "Warning") and with its pictures downloaded into the data folder. The main window is told
// (32883, sent) once the design and all its files are in place.
class CDesignData : public CBoltData, private DesignRecord {
public:
    static constexpr int kMinDesignInterval = 3600;
    static constexpr int kStallLimit = 600000;
    static constexpr int64_t kMinSecondsBetweenRequests = 10;
    static constexpr int kSizeTolerance = 5;

    // `downloadId`: the number of the download the program was installed from (0 for none).
    CDesignData(platform::EventLoop& loop, platform::TargetId parent, settings::Profile& profile,
                int downloadId = 0);

    int CreateDataWindow() override;
    void Fetch() override;
    void FetchNow() override;
    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

    // Reads every stored key with its default; writes them back.
    void LoadFromSettings();
    void SaveToSettings();

    // Applies an accepted reply: the counter, the skin codes, saving, timer 209, the image
    // check. Used by the reply handler.
    void ApplyReply(const DesignReply& reply);

    // The design request's address (the directory gives it; the configured host's before).
    const std::string& requestAddress() const { return designRequestUrl_; }
    void SetRequestAddress(const std::string& address) { designRequestUrl_ = address; }
    // The data folder the pictures go to (with a trailing "/").
    std::string folder;
    // Fills in the $$name$$ keywords of the request's address and form body (the keyword agent).
    std::function<void(std::string&)> substituteKeywords;
    // Told the level of every accepted reply, for the other objects' requests (the main window).
    std::function<void(int)> levelChanged;

    // The design as it was last accepted (or loaded from the store).
    const DesignRecord& record() const { return *this; }
    // No design request is under way (or the last one was given up).
    bool designRequestIdle() const { return idle_ != 0; }
    // The form body of the request under way (the "ReqParas" names, filled in).
    const std::string& requestBody() const { return requestBody_; }
    // The mask the window was cut from (empty: the built-in one): what the next cut tries first.
    void SetMaskInUse(const std::string& file) { maskImageFile = file; }
    // The local file of the design's extra picture (empty: none).
    const std::string& extraFile() const { return extraFile_; }

private:
    void StartRequest();
    void ImageCheck();
    void StartJob(int job, const std::string& url, const std::string& file);
    void StartAnnouncement();
    void JobEnded(int job);
    void TellMainWindow();
    void DeriveLocalFiles();
    void ApplySkinCodes(const std::string& list);
    void FetchAgainIfAsked();

    settings::Profile& profile_;
    const int downloadId_;
    std::string designRequestUrl_;
    std::shared_ptr<CFetchRequest> request_;
    std::array<std::shared_ptr<CFetchRequest>, kDesignJobCount> jobs_;
    std::shared_ptr<CFetchRequest> announcement_;
    platform::Worker worker_;
    int idle_ = 1;
    int ready_ = 0;
    int64_t requestTime_ = 0;
    int outstanding_ = 0;
    bool announcementPending_ = false;
    std::array<bool, kDesignJobCount> busy_{};
    bool affiliateStarted_ = false;
    std::string extraFileUrl_;
    std::string extraFile_;
    std::string requestBody_;
    bool fetchAgain_ = false;
    int stallMs_ = 0; // how much refresh period passed while a design request hung
};

// The keys of the design record with their defaults, in the order they are read.
const settings::KeyTable<DesignRecord>& DesignKeys();

} // namespace data
