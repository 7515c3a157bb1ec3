#pragma once

#include "data/BoltData.h"
#include "data/WarningReplies.h"
#include "settings/Profile.h"

#include <deque>
#include <memory>
#include <vector>

namespace data {

constexpr uint32_t kMsgWarningsArrived = 32885; // to the main window, wParam 1
constexpr uint32_t kTimerWarningRefresh = 210;

// The address of a warning request: the directory's prefix and the query for `context` at the
// wall-clock second `now`.
std::string WarningRequestUrl(const std::string& prefix, const RequestContext& context,
                              int64_t now);

// A warning id the user knows of.
struct CAlertItem {
    int alertId = 0;
    bool seen = false;
};

// The severe-weather warnings in force for the selected place, polled on timer 210 at the
// server's interval (at least 60 s). Remembers the last ten warning ids the user was told of
// ("Warning"/"AlertID%d"), so a warning is announced once, and decides whether a warning may
// sound now (alert level and quiet times).
class CWarningData : public CBoltData {
public:
    static constexpr int kLeastIntervalSeconds = 60;
    static constexpr int64_t kWatchdogLimitMs = 120000;
    static constexpr size_t kSeenLimit = 10;

    CWarningData(platform::EventLoop& loop, platform::TargetId parent, settings::Profile& profile);

    int CreateDataWindow() override;
    void Fetch() override;
    void FetchNow() override;
    void SetWarningUrl(const std::string& prefix);
    // Timer 210 at the poll period the last reply gave (60 s before one); the object counts as
    // idle.
    void StartRefreshTimer();

    // Some listed warning is new and not expired (expired ones are marked seen on the way).
    bool HasNewWarning();
    // Some new, unexpired warning may sound now.
    bool WarningSoundDue();
    bool WarningSoundAllowed(int typeCode);
    // The user has seen the listed warnings: every id is marked seen and the list is stored.
    void SaveSeenAlerts();
    void LoadSeenAlerts();

    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

    const WarningList& warnings() const { return warnings_; }
    const std::deque<CAlertItem>& seenAlerts() const { return seenAlerts_; } // oldest first
    // The last list came (0 after a failed exchange).
    int warningsUpdated() const { return warningsUpdated_; }

private:
    void OnWarnings();
    bool IsNewAlert(int id);
    void MarkSeen(int id);
    void Append(CAlertItem item);
    std::string requestUrl() const;
    void start();

    settings::Profile& profile_;
    std::string prefix_;
    int warningsUpdated_ = 0;
    WarningList warnings_;
    std::deque<CAlertItem> seenAlerts_;
    std::shared_ptr<CFetchRequest> warningRequest_;
    // The poll period of timer 210 (60 s until a reply says otherwise) and how long a busy
    // exchange has been waited for.
    int pollSeconds_ = kLeastIntervalSeconds;
    int64_t watchdogTotalMs_ = 0;
};

} // namespace data
