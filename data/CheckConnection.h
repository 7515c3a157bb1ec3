#pragma once

#include "data/BoltData.h"

namespace data {

constexpr uint32_t kMsgCheckDone = 32891;   // own window; to the main window with wParam 1
constexpr uint32_t kMsgCheckFailed = 32892; // own window
constexpr uint32_t kTimerCheck = 216;
constexpr int kStatusUnknown = -9;

// Probes the command server on a timer and publishes the connection status: 0 reachable,
// -9 unreachable or not yet known, a positive number a pause in seconds the server asks for.
class CCheckConnection : public CBoltData {
public:
    static constexpr int64_t kPeriodWhileUnknownMs = 300000; // 5 minutes
    static constexpr int64_t kPeriodWhileKnownMs = 3600000;  // 1 hour
    static constexpr int kWatchdogStep = 300;
    static constexpr int kWatchdogLimit = 50000;

    CCheckConnection(platform::EventLoop& loop, platform::TargetId parent);

    int CreateDataWindow() override;
    void Fetch() override;

    void SetCheckUrl();
    void StartChecking();
    void StopChecking();
    void ApplyServerInterval();

    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

    // The status of the last check (kStatusUnknown before one answered).
    int connectionStatus() const { return connectionStatus_; }
    // The check timer runs (between StartChecking and StopChecking).
    bool checking() const { return checkTimerId_ != 0; }

private:
    // The check's timer started again with this period.
    void ArmCheckTimer(int64_t periodMs);

    uint32_t checkTimerId_ = 0;
    int connectionStatus_ = kStatusUnknown;
    std::shared_ptr<CFetchRequest> request_;
    int watchdog_ = 0; // how long a busy check has been waited for
};

} // namespace data
