#include "ui/ConnectionPart.h"

#include "data/Autodial.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "ui/PaneQueue.h"

#include <algorithm>
#include <ctime>

namespace ui {

intptr_t ConnectionPart::onMessage(uint32_t msg, uintptr_t /*wParam*/, intptr_t /*lParam*/) {
    switch (msg) {
    case data::kMsgLiveData:
        OnLiveData();
        return 0;
    case data::kMsgLiveDataFailed:
        ShowLiveDataStale();
        return 0;
    case data::kMsgCheckDone:
        OnConnectionStatus();
        return 0;
    case data::kMsgCheckFailed:
        return 1;
    case data::kMsgDirectoryArrived:
        OnDirectoryArrived();
        return 0;
    default:
        return 0;
    }
}

void ConnectionPart::onTimer(uint32_t timerId) {
    if (timerId == kTimerLiveOverdue)
        OnLiveOverdueTimer();
    else if (timerId == kTimerPanesHeld)
        ReleaseWebPanes();
}

void ConnectionPart::Enable() {
    enabled_ = true;
    data_.check.StartChecking();
    host_.passAddresses();
    if (data_.forecast.period(0).title == "?")
        data_.forecast.Fetch();
    data_.live.FetchNow();
    host_.connectionSwitched(true);
}

void ConnectionPart::SetTrayDisabled(const std::string& suffix) {
    if (tray::TrayNotifier* notifier = host_.notifier())
        notifier->ShowDisabled(suffix);
}

void ConnectionPart::Disable() {
    host_.stopLoadingAnimation();
    GoOfflineAll();
    if (tray::TrayNotifier* notifier = host_.notifier()) {
        notifier->StopWarningFlash();
        notifier->StopCustomAlertFlash();
    }
    SetTrayDisabled(" Disabled: Click to Enable!");
    enabled_ = false;
    host_.connectionSwitched(false);
    data_.check.StopChecking();
}

void ConnectionPart::DataOnline() {
    data_.live.GoOnline();
    data_.forecast.GoOnline();
    data_.warnings.GoOnline();
    host_.restartBottomRefresh();
    monitor_.SetDataOnline(true);
}

void ConnectionPart::GoOfflineAll() {
    data_.live.GoOffline();
    data_.forecast.GoOffline();
    data_.warnings.GoOffline();
    data_.design.GoOffline();
}

void ConnectionPart::CheckIfEnabled() {
    if (enabled_)
        data_.check.StartChecking();
}

void ConnectionPart::OnActivated() {
    if (!enabled_)
        return;
    if (data_.check.connectionStatus() != 0)
        data_.check.StartChecking();
    data_.live.GoOnline();
}

void ConnectionPart::RecheckAfterPageFailure() {
    if (data_.check.connectionStatus() == 0)
        data_.check.StartChecking();
}

void ConnectionPart::RecheckOnMove() {
    if (monitor_.RecheckOnMove(data_.check.connectionStatus() == 0) && enabled_)
        data_.check.StartChecking();
}

void ConnectionPart::RecheckOnPress() {
    if (monitor_.RecheckOnPress(data_.check.connectionStatus() == 0) && enabled_)
        data_.check.StartChecking();
}

bool ConnectionPart::MinutePassed(int timeToDormant, bool dormant) {
    return monitor_.MinutePassed(timeToDormant, dormant);
}

void ConnectionPart::OnConnectionStatus() {
    host_.passAddresses();
    const int status = data_.check.connectionStatus();
    platform::Trace("main window: connection status " + std::to_string(status));
    currentReading_.ConnectionChecked(status);
    platform::TraceStartPhase("connection answered");
    if (status == 0) {
        if (!directoryFetched_ && enabled_)
            data_.directory.FetchNow();
        monitor_.Answered();
        if (enabled_) {
            DataOnline();
            // Data that went stale with the connection are asked for again now, not at the
            // next refresh (which may be ten minutes off while the window is in the tray).
            if (freshness_.stale())
                data_.live.FetchNow();
        }
        if (failurePagesShown_)
            RestoreConnectionPages();
        return;
    }
    if (status == data::kStatusUnknown) {
        const ConnectionMonitor::FailureReaction reaction =
            monitor_.CheckFailed(data::AutodialActive() && settings_.enableAutoDial);
        if (reaction.stopChecking) {
            data_.check.StopChecking();
            Disable();
        }
        // Nothing live comes any more; the tip says so before the failures are counted in it.
        ShowLiveDataStale();
        if (reaction.tellUser) {
            ShowConnectionFailurePages(false);
            host_.pane(PaneId::WeatherWindow)
                ->navigate(LocalPageAddress("WxWindow_loading.html"), 0);
            SetTrayDisabled(": Click to Enable!");
        }
        GoOfflineAll();
        monitor_.SetDataOnline(false);
        host_.redraw();
        return;
    }
    if (status == -2 || status == -1) {
        monitor_.Answered();
        ShowLiveDataStale();
        ShowConnectionFailurePages(true);
        GoOfflineAll();
        monitor_.SetDataOnline(false);
        if (status == -2)
            host_.redraw();
        return;
    }
    if (status > 0) {
        monitor_.Answered();
        GoOfflineAll();
        monitor_.SetDataOnline(false);
        data_.live.FetchNow();
    }
}

void ConnectionPart::ShowConnectionFailurePages(bool bottom) {
    platform::Trace(std::string("main window: connection failure pages") +
                    (bottom ? " with the strip's" : ""));
    failurePagesShown_ = true;
    const int flags = host_.pagesBypassCache() ? 14 : 0;
    const bool alerts = host_.currentTab() == "_TAB_ALERT_" && data_.warnings.warnings().count > 0;
    host_.showPage(""); // the centre pane in its place, over the live view
    host_.showOwnCentrePage(LocalPageAddress(alerts ? "alert_failed.html" : "center_failed.html"));
    if (bottom) {
        bottomFailurePageShown_ = true;
        host_.pane(PaneId::Bottom)->navigate(LocalPageAddress("bot_failed2.html"), flags);
    }
}

void ConnectionPart::RestoreConnectionPages() {
    platform::Trace("main window: connection back, the tab's pages again");
    failurePagesShown_ = false;
    bottomFailurePageShown_ = false;
    // The tab shown runs again (the live view, or its page); a page of no tab gives way to the
    // live view.
    const std::string tab = host_.currentTab();
    if (host_.hasTab(tab)) {
        host_.selectTab(tab);
    } else {
        host_.setActiveTab("_TAB_LIVE_");
        host_.showLiveView();
    }
    if (host_.fullDisplayActive())
        host_.queuePage(PaneId::Bottom, host_.bottomPage());
    else
        host_.pane(PaneId::Bottom)->navigate(LocalPageAddress("bot_default.html"), 0);
}

void ConnectionPart::OnDirectoryArrived() {
    directoryFetched_ = true;
    platform::TraceStartPhase("directory arrived");
    host_.passAddresses();
    data_.design.FetchNow();
}

void ConnectionPart::OnLiveData() {
    platform::TraceStartPhase("live data");
    monitor_.LiveDataArrived();
    if (!enabled_)
        return;
    const bool live = ShowLiveDataFresh();
    settings::CurrentReading reading = ComposeCurrentReading(
        data_.live.observation(), data_.forecast.values(), data_.warnings.warnings(),
        host_.request().units, data_.live.timerPeriodMs() / 1000, loop_.clock().wallSeconds());
    reading.live = live ? 1 : 0;
    currentReading_.ReadingArrived(std::move(reading), loop_.clock().nowMs());
    if (data_.check.connectionStatus() != 0)
        data_.check.StartChecking();
    trayTip_ = live ? "Live Nimbolt, Click for Details!" : NoReadingsTip(data_.live.observation());
    host_.showLiveData(live, trayTip_);
    ReleaseWebPanes();
}

// The panes' web engine, which takes the processor for a while, starts once the first live
// data are shown (or a second later without them), not between the window and its data.
void ConnectionPart::HoldWebPanesForLiveData() {
    if (!enabled_)
        return;
    desktop_.holdWebPanes(true);
    panesHeld_ = true;
    loop_.setTimer(window_, kTimerPanesHeld, kPanesHeldMs);
}

void ConnectionPart::ReleaseWebPanes() {
    if (!panesHeld_)
        return;
    panesHeld_ = false;
    loop_.killTimer(window_, kTimerPanesHeld);
    desktop_.holdWebPanes(false);
}

bool ConnectionPart::ShowLiveDataFresh() {
    const data::Observation& observation = data_.live.observation();
    const bool wasLive = freshness_.live(), wasEmpty = freshness_.empty();
    freshness_.Arrived(loop_.clock().nowMs(), LiveFreshness::CarriesReadings(observation));
    const bool live = freshness_.live();
    if (live) {
        ArmLiveOverdueTimer();
        if (!wasLive && host_.liveMarkStale())
            platform::Trace("main window: live data flow again");
    } else {
        // A reply without readings: nothing live to wait for until one with them comes.
        loop_.killTimer(window_, kTimerLiveOverdue);
        if (!wasEmpty)
            platform::Trace("main window: no readings for " + observation.cityState);
    }
    // The data area is drawn again with the live data, with the live mark or without it.
    host_.setLiveMarkStale(!freshness_.liveWind(observation));
    return live;
}

std::string ConnectionPart::NoReadingsTip(const data::Observation& observation) {
    return observation.cityState.empty() ? "Nimbolt: no live data"
                                         : "Nimbolt: no live data for " + observation.cityState;
}

void ConnectionPart::ShowLiveDataStale() {
    // A connection the user switched off says so in the tray already.
    if (!enabled_ || !freshness_.Lost())
        return;
    loop_.killTimer(window_, kTimerLiveOverdue);
    currentReading_.LiveLost();
    const data::Observation& observation = data_.live.observation();
    std::string since = observation.timeText;
    const std::tm received = platform::Clock::toLocal(observation.receivedAt);
    const std::tm today = platform::Clock::toLocal(loop_.clock().wallSeconds());
    if (received.tm_yday != today.tm_yday || received.tm_year != today.tm_year)
        since = observation.dateText + " " + since;
    trayTip_ = "Nimbolt: no live data since " + since;
    platform::Trace("main window: live data stale since " + since);
    host_.setLiveMarkStale(true);
    host_.showLiveDataStale(trayTip_);
}

void ConnectionPart::ArmLiveOverdueTimer() {
    const int64_t dueMs = freshness_.DueInMs(loop_.clock().nowMs(), data_.live.timerPeriodMs());
    loop_.setTimer(window_, kTimerLiveOverdue, std::max<int64_t>(dueMs, 1000));
}

// The refresh period may have grown meanwhile (the window went to the tray): only data older
// than the period now in force, and the margin, are overdue.
void ConnectionPart::OnLiveOverdueTimer() {
    loop_.killTimer(window_, kTimerLiveOverdue);
    if (freshness_.stale())
        return;
    if (freshness_.DueInMs(loop_.clock().nowMs(), data_.live.timerPeriodMs()) > 0)
        ArmLiveOverdueTimer();
    else
        ShowLiveDataStale();
}

} // namespace ui
