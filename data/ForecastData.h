#pragma once

#include "data/BoltData.h"
#include "data/ForecastReplies.h"
#include "settings/Profile.h"

#include <array>
#include <memory>
#include <vector>

namespace data {

constexpr uint32_t kMsgForecastArrived = 32881; // to the main window, wParam 1
constexpr uint32_t kMsgIconDone = 32872;
constexpr uint32_t kMsgIconFailed = 32873;
constexpr uint32_t kTimerForecastRefresh = 207;
constexpr const char* kForecastMagic = "63529";

// The address of a forecast request: the directory's prefix and the query for `context` at the
// wall-clock second `now`.
std::string ForecastRequestUrl(const std::string& prefix, const RequestContext& context,
                               int64_t now);

// The three-period forecast of the selected place: fetched on timer 207, kept in the settings
// ("Forecast"), the pictures of condition codes above 157 downloaded into the data folder. The
// main window hears 32881 once the forecast and its pictures are in place.
class CForecastData : public CBoltData {
public:
    // A busy exchange is given up once this much waiting (the refresh periods added) passed.
    static constexpr int64_t kWatchdogLimitMs = 240000;
    static constexpr int64_t kQuietAfterChangeSeconds = 1800;
    static constexpr int64_t kNotifyGapSeconds = 3600;

    CForecastData(platform::EventLoop& loop, platform::TargetId parent, settings::Profile& profile);

    int CreateDataWindow() override;
    void Fetch() override;
    void FetchNow() override;
    // Remembers the directory's forecast prefix and builds the request URL from it.
    void SetForecastUrl(const std::string& prefix);
    // Timer 207 at the current interval; the object counts as idle (the data timers start).
    void StartRefreshTimer();

    void LoadForecast();
    void SaveForecast();
    // Whether the forecast-change notification may sound now (once an hour at most, the user's
    // switch and quiet window); stamps "UpdateTime" when the hour has passed.
    bool ForecastNotifyAllowed();

    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

    const ForecastPeriod& period(int p) const { return values_.periods[static_cast<size_t>(p)]; }
    const ForecastValues& values() const { return values_; }
    // The "new" mark of the last forecast, until the user has seen it.
    int forecastChanged() const { return forecastChanged_; }
    void ClearChangeMark() { forecastChanged_ = 0; }
    // The last forecast and its pictures are in place (0 after a failed exchange).
    int forecastUpdated() const { return forecastUpdated_; }
    int pendingIcons() const { return pendingIcons_; } // picture downloads still running

private:
    void OnForecast();
    void CheckIcons();
    void KeepOnlyPictures(size_t period);
    void Completed();
    std::string requestUrl() const;
    void start();

    settings::Profile& profile_;
    std::string prefix_;
    int forecastChanged_ = 0;
    int forecastUpdated_ = 0;
    int pendingIcons_ = 0;
    ForecastValues values_;
    std::shared_ptr<CFetchRequest> forecastRequest_;
    std::array<std::shared_ptr<CFetchRequest>, 3> iconRequests_;
    // The unit setting of the forecast held, and of the request under way: a forecast in other
    // units differs in every figure without being news.
    int heldUnits_ = 0;
    int askedUnits_ = 0;
    int64_t watchdogTotalMs_ = 0; // how long a busy exchange has been waited for
    std::vector<platform::Worker> iconWorkers_;
};

} // namespace data
