#pragma once

#include "data/BoltData.h"
#include "data/CustomAlerts.h"
#include "data/LiveSamples.h"
#include "data/ObservationReplies.h"
#include "data/PollingLoop.h"
#include "settings/Profile.h"

#include <array>
#include <mutex>
#include <optional>

namespace data {

constexpr uint32_t kMsgLiveData = 32870; // to the main window, wParam 1
// To the main window, wParam 1: a live exchange (full request or compact poll) failed, so the
// data shown are no longer live.
constexpr uint32_t kMsgLiveDataFailed = 32917; // 0x8095
constexpr uint32_t kTimerLiveRefresh = 200;

// The address of a full live request or of the compact polls: the prefix and the query for
// `context` at the wall-clock second `now`.
std::string LiveRequestUrl(const std::string& prefix, const RequestContext& context, int64_t now);

// The live observation of the selected station: full requests on timer 200, compact polls on a
// long-running loop while the window is shown and in use, or readings that a local station
// program leaves in the settings store.
class CWeatherDataLogger : public CBoltData {
public:
    static constexpr int kWatchdogLimitMs = 600000;
    static constexpr int kLocalStationMaxAgeSeconds = 14400;

    CWeatherDataLogger(platform::EventLoop& loop, platform::TargetId parent,
                       settings::Profile& profile);
    ~CWeatherDataLogger() override;

    int CreateDataWindow() override;
    void Fetch() override;
    void FetchNow() override; // at once, or right after the exchange that runs
    void GoOnline() override;
    void GoOffline() override;

    void BuildRequestUrls();
    bool StartPolling();
    // Ends the polling loop at its next check; what it still delivers is dropped.
    void StopPolling();
    void ApplyRefreshMode();
    // The wind texts of the observation, and the compass's one sample when it is to be rebuilt.
    void ComposeWindTexts();
    bool ReadLocalStationSettings();
    void ReadLocalStation();
    void LoadObservation();
    void SaveObservation();

    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

    // The full requests and the polling loop.
    bool WorkersRunning() const override;

    // The addresses of the full request and the compact poll (the directory's, once it came).
    void SetRequestUrls(const std::string& dataUrl, const std::string& compactUrl);
    // Data older than the window shows as live: the readings give way to "--".
    void BlankReadings() { observation_.fillSaved("--"); }

    // The last observation: readings, station texts, frequencies, station id, ZIP place,
    // time of receipt and the wind texts.
    const Observation& observation() const { return observation_; }
    const ScreenPositions& screenPositions() const { return screenPositions_; }
    // The wind samples; the compass marks a finished replay in them.
    CLiveSamples& samples() { return samples_; }
    const PollingFlags& polling() const { return *polling_; }
    int timerPeriodMs() const { return timerPeriodMs_; } // of the refresh timer
    bool localStation() const { return localStation_ != 0; }
    CCustomAlerts& alerts() { return alerts_; } // the user's thresholds on these readings
    // How long the busy full request has been waited for (0 while none is).
    int watchdogMs() const { return watchdogTotalMs_; }

private:
    void OnObservation();
    void OnCompactData();
    void setRefreshTimer(int seconds);
    std::string requestUrl(const std::string& prefix) const;
    // What a polling loop started now would ask for, the time stamp and display flag aside.
    std::string pollingAddress() const;
    void restartPollingIfMoved();
    ObservationContext contextNow() const;
    bool hasLocation() const;

    void fetchAgainIfAsked();

    settings::Profile& profile_;
    int timerPeriodMs_ = 30;
    int watchdogTotalMs_ = 0;
    std::shared_ptr<CFetchRequest> fetchRequest_;
    std::string dataRequestUrl_;
    std::string compactRequestUrl_;
    Observation observation_;
    ScreenPositions screenPositions_;
    std::string compactLoopUrl_;
    std::shared_ptr<PollingFlags> polling_ = std::make_shared<PollingFlags>();
    CLiveSamples samples_;
    int localStation_ = 0;
    int localActiveFrequency_ = 2;
    int localInactiveFrequency_ = 10;
    CCustomAlerts alerts_;

    bool fetchAgain_ = false; // FetchNow was asked while an exchange ran
    platform::Worker pollWorker_;
    // The polling loop copies its address when it starts: a loop for another place, units or
    // directory is stopped, and a new one starts once it has ended (one loop at a time).
    std::string loopAddress_;
    bool startWhenEnded_ = false;
    uint64_t loopGeneration_ = 0; // replies of an earlier loop than this are dropped
    // A compact reply parsed on the polling thread, waiting for the UI thread. Shared with the
    // polling worker, which may outlive this object.
    struct CompactInbox {
        std::mutex lock;
        std::optional<CompactReply> pending;
        uint64_t generation = 0; // of the loop that parsed it
    };
    std::shared_ptr<CompactInbox> inbox_ = std::make_shared<CompactInbox>();
};

} // namespace data
