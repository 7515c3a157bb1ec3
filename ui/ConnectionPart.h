#pragma once

#include "data/CheckConnection.h"
#include "data/CommandData.h"
#include "data/DesignData.h"
#include "data/ForecastData.h"
#include "data/RequestContext.h"
#include "data/WarningData.h"
#include "data/WeatherDataLogger.h"
#include "platform/Desktop.h"
#include "platform/EventLoop.h"
#include "settings/MainWindowSettings.h"
#include "settings/Profile.h"
#include "ui/ConnectionMonitor.h"
#include "ui/CurrentReadingKeeper.h"
#include "ui/FeaturePart.h"
#include "ui/LiveFreshness.h"
#include "ui/PageActionHost.h"
#include "ui/tray/TrayNotifier.h"

#include <array>
#include <string>

namespace ui {

// Armed with each live data for when the next are overdue.
constexpr uint32_t kTimerLiveOverdue = 237;
// A start that shows the window holds the web panes back until the first live data are shown,
// this long at most.
constexpr uint32_t kTimerPanesHeld = 238;
constexpr int64_t kPanesHeldMs = 1000;

// What the connection part asks of the main window: the window's timers, its display of the
// live data, and its pages and tabs for the failure pages.
class ConnectionHost : public virtual PageHost {
public:
    // Every data object takes its address again (the directory may have brought new ones).
    virtual void passAddresses() = 0;
    // The connection was switched on or off: the window's minute timer, strip refresh and
    // navigation pump follow.
    virtual void connectionSwitched(bool enabled) = 0;
    virtual void restartBottomRefresh() = 0;
    virtual const data::RequestContext& request() const = 0;
    virtual tray::TrayNotifier* notifier() = 0;
    virtual void stopLoadingAnimation() = 0;
    // The face and the window's title composed and shown again.
    virtual void redraw() = 0;

    // The live data: shown with this tray tip (`live`: they carry readings), or no longer live
    // (the face loses its live mark, the tray says since when).
    virtual void showLiveData(bool live, const std::string& tip) = 0;
    virtual void showLiveDataStale(const std::string& tip) = 0;
    // The face's live mark is held off (no live wind); read back for the notes.
    virtual bool liveMarkStale() const = 0;
    virtual void setLiveMarkStale(bool stale) = 0;

    // Besides the page host's tabs and pages, for the failure pages and their end.
    virtual bool hasTab(const std::string& name) const = 0;
    // The centre pane shows a page of the program's own, past the queue.
    virtual void showOwnCentrePage(const std::string& url) = 0;

protected:
    ~ConnectionHost() = default;
};

// The connection and the live data: the user's switch (enable, disable), the connection
// check's answers and the failure pages that follow them, the server directory's arrival, the
// live replies and whether what they show is still live, and the web panes held for the first
// of them.
class ConnectionPart : public FeaturePart {
public:
    // The data objects the window owns.
    struct DataObjects {
        data::CCommandData& directory;
        data::CCheckConnection& check;
        data::CWeatherDataLogger& live;
        data::CForecastData& forecast;
        data::CWarningData& warnings;
        data::CDesignData& design;
    };

    ConnectionPart(platform::EventLoop& loop, platform::TargetId window, settings::Profile& profile,
                   platform::Desktop& desktop, const settings::MainWindowSettings& settings,
                   DataObjects data, ConnectionHost& host)
        : loop_(loop), window_(window), desktop_(desktop), settings_(settings), data_(data),
          host_(host), currentReading_(profile) {}

    static constexpr std::array<uint32_t, 5> kMessages{data::kMsgLiveData, data::kMsgLiveDataFailed,
                                                       data::kMsgCheckDone, data::kMsgCheckFailed,
                                                       data::kMsgDirectoryArrived};
    static constexpr std::array<uint32_t, 2> kTimers{kTimerLiveOverdue, kTimerPanesHeld};
    std::span<const uint32_t> messages() const override { return kMessages; }
    std::span<const uint32_t> timers() const override { return kTimers; }
    intptr_t onMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void onTimer(uint32_t timerId) override;

    // The user's switch ("Enable", "Disable"; also the dialogs and the exit turn it off).
    bool enabled() const { return enabled_; }
    void Enable();
    void Disable();
    // The live, forecast and warnings objects online again (and the strip's refresh restarted).
    void DataOnline();
    void GoOfflineAll(); // the live, forecast, warnings and design objects
    // The connection checked again, when the user has it switched on.
    void CheckIfEnabled();
    // The window came to the front: a connection that is not up is checked again.
    void OnActivated();
    // A page failed while the connection was thought up: the check runs again.
    void RecheckAfterPageFailure();
    // The mouse over the window, or a press on it, asks for a check while the connection is down.
    void RecheckOnMove();
    void RecheckOnPress();
    // A minute went by (true: the window becomes dormant now); the user woke the window.
    bool MinutePassed(int timeToDormant, bool dormant);
    int64_t idleMs() const { return monitor_.idleMs(); }
    void Woken() { monitor_.Woken(); }
    // The next directory reply is fetched anew (another design address was asked for).
    void ForgetDirectory() { directoryFetched_ = false; }

    // A start that shows the window at once, with a place to show: the web panes wait for the
    // first live data (a second at most).
    void HoldWebPanesForLiveData();

    // The check's failure pages are up; the strip's as well (status -1 or -2).
    bool failurePagesShown() const { return failurePagesShown_; }
    bool bottomFailurePageShown() const { return bottomFailurePageShown_; }
    // The tray's tip as the live data last set it.
    const std::string& trayTip() const { return trayTip_; }

    // The tip over data without readings: what they are not.
    static std::string NoReadingsTip(const data::Observation& observation);

private:
    void OnConnectionStatus();
    void OnDirectoryArrived();
    void OnLiveData();
    void ReleaseWebPanes();
    bool ShowLiveDataFresh(); // true when the data are live (they carry readings)
    // The live data shown stop being live (a failed exchange, a lost connection, nothing new
    // for the refresh period and a margin): the live mark goes and the tray tip says since
    // when. Live data arriving put both back.
    void ShowLiveDataStale();
    void ArmLiveOverdueTimer();
    void OnLiveOverdueTimer();
    // The centre failure page (the alert one on the alert tab with warnings held), and the
    // strip's page when `bottom`. Once the connection is back, RestoreConnectionPages shows the
    // pages of the tab again.
    void ShowConnectionFailurePages(bool bottom);
    void RestoreConnectionPages();
    void SetTrayDisabled(const std::string& suffix);

    platform::EventLoop& loop_;
    platform::TargetId window_;
    platform::Desktop& desktop_;
    const settings::MainWindowSettings& settings_;
    DataObjects data_;
    ConnectionHost& host_;
    bool enabled_ = true;
    bool directoryFetched_ = false;
    bool failurePagesShown_ = false;
    bool bottomFailurePageShown_ = false;
    bool panesHeld_ = false;
    std::string trayTip_ = "Live Nimbolt";
    ConnectionMonitor monitor_;
    LiveFreshness freshness_;
    // The store's record of the reading on show, for the status bars.
    CurrentReadingKeeper currentReading_;
};

} // namespace ui
