// The connection and the data: enable and disable, connection status, directory, live data,
// reload and restart.
#include "data/Autodial.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "settings/Keys.h"
#include "ui/AltoviewDlg.h"
#include "ui/skin/SkinLoader.h"

#include <algorithm>
#include <ctime>

namespace ui {

void CAltoviewDlg::StartTimerIfStopped(uint32_t timerId, int64_t periodMs) {
    if (!loop_.hasTimer(id_, timerId))
        loop_.setTimer(id_, timerId, periodMs);
}

void CAltoviewDlg::RestartBottomRefresh() {
    const int seconds = requestContext_.current().dormant ? designData->adDormantFreshInterval
                                                          : designData->adFreshInterval;
    loop_.setTimer(id_, kTimerBottomRefresh, static_cast<int64_t>(std::max(seconds, 60)) * 1000);
}

void CAltoviewDlg::PassAddresses() {
    commandData->SetCommandUrl();
    checkConnection->SetCheckUrl();
    weatherData->SetRequestUrls(commandData->urls().dataUrl, commandData->urls().compactDataUrl);
    weatherData->BuildRequestUrls();
    forecastData->SetForecastUrl(commandData->urls().forecastUrl);
    warningData->SetWarningUrl(commandData->urls().warningUrl);
    designData->SetRequestAddress(alternateDesignUrl ? commandData->urls().designAspUrl
                                                     : commandData->urls().designUrl);
    if (alternateDesignUrl)
        loop_.setTimer(id_, kTimerAlternateDesign, 3600000);
}

void CAltoviewDlg::Enable() {
    realtimeEnabled = 1;
    checkConnection->StartChecking();
    PassAddresses();
    if (forecastData->period(0).title == "?")
        forecastData->Fetch();
    weatherData->FetchNow();
    StartTimerIfStopped(kTimerMinute, 60000);
    ArmNavigationPump();
}

void CAltoviewDlg::SetTrayDisabled(const std::string& suffix) {
    if (Notifier())
        Notifier()->ShowDisabled(suffix);
}

void CAltoviewDlg::Disable() {
    loadingAnimation->Stop();
    GoOfflineAll();
    loop_.killTimer(id_, kTimerMinute);
    loop_.killTimer(id_, kTimerBottomRefresh);
    if (Notifier()) {
        Notifier()->StopWarningFlash();
        Notifier()->StopCustomAlertFlash();
    }
    SetTrayDisabled(" Disabled: Click to Enable!");
    realtimeEnabled = 0;
    ArmNavigationPump();
    checkConnection->StopChecking();
}

void CAltoviewDlg::ReloadAndRestart() {
    LoadSettings();
    // The design's pages name the place: a new place asks for them anew, and the weather
    // window shows the new place's page once they came (not the old place's for up to an hour).
    // Compared with the place they were last asked for, whatever set the place in force
    // before (a page action, the dialog, a second start), so that every change is seen here.
    if (pagesPlace_.Changed(requestContext_.current().zipCode, requestContext_.current().stationId))
        placePagesDue_ = true;
    Enable();
    weatherData->GoOnline();
    forecastData->GoOnline();
    warningData->GoOnline();
    RestartBottomRefresh();
    connection_.SetDataOnline(true);
    if (realtimeEnabled) {
        weatherData->FetchNow();
        forecastData->Fetch();
        warningData->Fetch();
        if (placePagesDue_)
            designData->FetchNow();
        else
            designData->Fetch();
    }
    weatherData->ApplyRefreshMode();
    weatherData->Fetch();
    // The refresh timers start over, and the next tick asks.
    forecastData->StartRefreshTimer();
    warningData->StartRefreshTimer();
    loop_.setTimer(designData->hwnd(), data::kTimerDesignRefresh,
                   static_cast<int64_t>(designData->designInterval) * 1000);
}

void CAltoviewDlg::OnConnectionStatus() {
    PassAddresses();
    const int status = checkConnection->connectionStatus();
    platform::Trace("main window: connection status " + std::to_string(status));
    currentReading_.ConnectionChecked(status);
    platform::TraceStartPhase("connection answered");
    if (status == 0) {
        if (!directoryFetched && realtimeEnabled)
            commandData->FetchNow();
        connection_.Answered();
        if (realtimeEnabled) {
            weatherData->GoOnline();
            forecastData->GoOnline();
            warningData->GoOnline();
            RestartBottomRefresh();
            connection_.SetDataOnline(true);
            // Data that went stale with the connection are asked for again now, not at the
            // next refresh (which may be ten minutes off while the window is in the tray).
            if (liveFreshness_.stale())
                weatherData->FetchNow();
        }
        if (failurePagesShown_)
            RestoreConnectionPages();
        return;
    }
    if (status == data::kStatusUnknown) {
        const ConnectionMonitor::FailureReaction reaction =
            connection_.CheckFailed(data::AutodialActive() && settings_.enableAutoDial);
        if (reaction.stopChecking) {
            checkConnection->StopChecking();
            Disable();
        }
        // Nothing live comes any more; the tip says so before the failures are counted in it.
        ShowLiveDataStale();
        if (reaction.tellUser) {
            ShowConnectionFailurePages(false);
            weatherWindowPane->navigate(LocalPage("WxWindow_loading.html"), 0);
            SetTrayDisabled(": Click to Enable!");
        }
        GoOfflineAll();
        connection_.SetDataOnline(false);
        ComposeBackBuffer();
        PresentAll();
        return;
    }
    if (status == -2 || status == -1) {
        connection_.Answered();
        ShowLiveDataStale();
        ShowConnectionFailurePages(true);
        GoOfflineAll();
        connection_.SetDataOnline(false);
        if (status == -2) {
            ComposeBackBuffer();
            PresentAll();
        }
        return;
    }
    if (status > 0) {
        connection_.Answered();
        GoOfflineAll();
        connection_.SetDataOnline(false);
        weatherData->FetchNow();
    }
}

void CAltoviewDlg::ShowConnectionFailurePages(bool bottom) {
    platform::Trace(std::string("main window: connection failure pages") +
                    (bottom ? " with the strip's" : ""));
    failurePagesShown_ = true;
    const int flags = options_.bypassCache ? 14 : 0;
    const bool alerts = activeTab == "_TAB_ALERT_" && warningData->warnings().count > 0;
    ShowPage(""); // the centre pane in its place, over the live view
    paneQueue_->ShowOwnCentrePage(LocalPage(alerts ? "alert_failed.html" : "center_failed.html"));
    if (bottom) {
        bottomFailurePageShown_ = true;
        bottomPane->navigate(LocalPage("bot_failed2.html"), flags);
    }
}

void CAltoviewDlg::RestoreConnectionPages() {
    platform::Trace("main window: connection back, the tab's pages again");
    failurePagesShown_ = false;
    bottomFailurePageShown_ = false;
    // The tab shown runs again (the live view, or its page); a page of no tab gives way to the
    // live view.
    if (navbars && navbars->TabByName(activeTab)) {
        SelectTab(activeTab);
    } else {
        activeTab = "_TAB_LIVE_";
        ShowLiveView();
    }
    if (requestContext_.current().fullDisplayActive)
        QueueBottom(BottomPage());
    else
        bottomPane->navigate(LocalPage("bot_default.html"), 0);
}

void CAltoviewDlg::GoOfflineAll() {
    weatherData->GoOffline();
    forecastData->GoOffline();
    warningData->GoOffline();
    designData->GoOffline();
}

void CAltoviewDlg::OnDirectoryArrived() {
    directoryFetched = true;
    platform::TraceStartPhase("directory arrived");
    PassAddresses();
    designData->FetchNow();
}

void CAltoviewDlg::OnDesignArrived() {
    loop_.killTimer(id_, kTimerBottomAfterWeatherWindow);
    face->ReloadBackground();
    // The live data and the bottom page follow the new look at once.
    weatherData->ApplyRefreshMode();
    weatherData->Fetch();
    RestartBottomRefresh();
    // A strip still on its loading page (the window showed before the design came) takes the
    // design's page now, not at the next refresh or once some centre page finished.
    const std::string strip = bottomPane->location();
    if (requestContext_.current().fullDisplayActive && !designData->bottomUrl.empty() &&
        (strip.empty() || strip.ends_with("/Local/bot_loading.html")))
        QueueBottom(BottomPage());
    skin::ReloadLogos(*brandLogo, *affiliateLogo, *designData, face->drawTarget());
    if (designData->maskChanged)
        ApplyRegion(true);
    if (designData->leftBarChanged || designData->topBarChanged) {
        navbars->Load(designData->leftBarChanged, designData->topBarChanged);
        SetTooltips();
    }
    locations_->BuildContextMenu(); // the design's custom links
    ComposeBackBuffer();
    PresentAll();
    upgrade_->CheckDesignVersion();
    if (Notifier())
        Notifier()->DesignChanged();
    UpdateAnnouncement();
    ReselectActiveTab();
    if (placePagesDue_) {
        placePagesDue_ = false;
        ShowNewPlacePages();
    }
    // A page asked for before the design changed opens now.
    if (urlAfterDesign.size() > 10) {
        QueueCentre(urlAfterDesign);
        urlAfterDesign.clear();
    }
}

// The active tab is selected again by name, in the bars the new design may have changed.
void CAltoviewDlg::ReselectActiveTab() {
    SelectTab(activeTab);
}

// The first design of a new place: what is on show becomes the new place's page. A tab ran
// again with the design's addresses already; the live view's weather window follows; the
// station page, a page of no tab, is shown for the new place; any other page of no tab (its
// address may name the old place) gives way to the live view.
void CAltoviewDlg::ShowNewPlacePages() {
    if (activeTab == "_TAB_LIVE_") {
        if (!designData->tdUrl6.empty())
            QueueWeatherWindow(designData->tdUrl6);
        return;
    }
    if (failurePagesShown_ || (navbars && navbars->TabByName(activeTab)))
        return;
    const auto page = [](const std::string& url) { return url.substr(0, url.find('?')); };
    if (!designData->statClks.empty() &&
        page(centrePane->location()) == page(designData->statClks)) {
        platform::Trace("main window: the station page of the new place");
        ShowPage(designData->statClks);
        if (navbars)
            navbars->MarkPageShown(designData->statClks);
        return;
    }
    SelectTab("_TAB_LIVE_");
}

void CAltoviewDlg::OpenLocationDialog() {
    // Nothing polls the old place while the user picks a new one.
    weatherData->StopPolling();
    Disable();
    std::string manager = designData->locMan;
    TargetAgent().SubstituteKeywords(manager);
    dialogs_->Locations(manager);
}

void CAltoviewDlg::OnLocationChange() {
    // The starting copy or the location dialog wrote the new location. Reloading passes the
    // new addresses on, which also moves the polling loop to the new place.
    ReloadAndRestart();
}

void CAltoviewDlg::OnLiveData() {
    platform::TraceStartPhase("live data");
    connection_.LiveDataArrived();
    if (!realtimeEnabled)
        return;
    const bool live = ShowLiveDataFresh();
    settings::CurrentReading reading =
        ComposeCurrentReading(weatherData->observation(), forecastData->values(),
                              warningData->warnings(), requestContext_.current().units,
                              weatherData->timerPeriodMs() / 1000, loop_.clock().wallSeconds());
    reading.live = live ? 1 : 0;
    currentReading_.ReadingArrived(std::move(reading), loop_.clock().nowMs());
    if (!(activeTab == "_TAB_LIVE_" && centrePane->busy()))
        loadingAnimation->Stop();
    if (checkConnection->connectionStatus() != 0)
        checkConnection->StartChecking();
    // New readings change the data area only; the forecast strip keeps its pixels, and the title
    // line is drawn again only when the place it names changed.
    face->RepaintLiveValues(true);
    if (settings::keys::kCheckSerialPort.Read(profile_) == 1)
        serial_->SendObservation(requestContext_.current().units);
    const data::Observation& observation = weatherData->observation();
    temperatureText = observation.temperature.text();
    trayTip = live ? "Live Nimbolt, Click for Details!" : NoReadingsTip(observation);
    if (Notifier()) {
        Notifier()->UpdateTemperatureIcon(observation.temperature.value(), trayTip);
        if (!live)
            Notifier()->SetTip(trayTip); // kept over the ends of balloons and flashes
    }
    if (face->TitleText() != drawnTitle_) {
        face->RepaintTextLine(true); // the title line, and the place as the window's title
        drawnTitle_ = face->TitleText();
    }
    if (Notifier())
        Notifier()->CustomAlertCheck();
    // The place of this reply; the stored one is kept only for registered users.
    locations_->RememberLocation(!observation.zipCityState.empty()
                                     ? observation.zipCityState
                                     : settings::keys::kZipCityState.Read(profile_));
    platform::Trace("main window: live data " + observation.temperature.text() + " at " +
                    observation.cityState);
    ReleaseWebPanes();
}

// A start that shows the window at once, with a place to show: the panes' web engine, which
// takes the processor for a while, starts once the first live data are shown (or a second
// later without them), not between the window and its data.
void CAltoviewDlg::HoldWebPanesForLiveData() {
    if (!ShowsAtFirstTick() || !realtimeEnabled || requestContext_.current().zipCode.empty())
        return;
    desktop_.holdWebPanes(true);
    panesHeld_ = true;
    loop_.setTimer(id_, kTimerPanesHeld, kPanesHeldMs);
}

void CAltoviewDlg::ReleaseWebPanes() {
    if (!panesHeld_)
        return;
    panesHeld_ = false;
    loop_.killTimer(id_, kTimerPanesHeld);
    desktop_.holdWebPanes(false);
}

bool CAltoviewDlg::ShowLiveDataFresh() {
    const data::Observation& observation = weatherData->observation();
    const bool wasLive = liveFreshness_.live(), wasEmpty = liveFreshness_.empty();
    liveFreshness_.Arrived(loop_.clock().nowMs(), LiveFreshness::CarriesReadings(observation));
    const bool live = liveFreshness_.live();
    if (live) {
        ArmLiveOverdueTimer();
        if (!wasLive && face->liveStale)
            platform::Trace("main window: live data flow again");
    } else {
        // A reply without readings: nothing live to wait for until one with them comes.
        loop_.killTimer(id_, kTimerLiveOverdue);
        if (!wasEmpty)
            platform::Trace("main window: no readings for " + observation.cityState);
    }
    // The data area is drawn again below, with the live mark or without it.
    face->liveStale = !liveFreshness_.liveWind(observation);
    return live;
}

// The tip over data without readings: what they are not.
std::string CAltoviewDlg::NoReadingsTip(const data::Observation& observation) {
    return observation.cityState.empty() ? "Nimbolt: no live data"
                                         : "Nimbolt: no live data for " + observation.cityState;
}

void CAltoviewDlg::ShowLiveDataStale() {
    // A connection the user switched off says so in the tray already.
    if (!realtimeEnabled || !liveFreshness_.Lost())
        return;
    loop_.killTimer(id_, kTimerLiveOverdue);
    currentReading_.LiveLost();
    const data::Observation& observation = weatherData->observation();
    std::string since = observation.timeText;
    const std::tm received = platform::Clock::toLocal(observation.receivedAt);
    const std::tm today = platform::Clock::toLocal(loop_.clock().wallSeconds());
    if (received.tm_yday != today.tm_yday || received.tm_year != today.tm_year)
        since = observation.dateText + " " + since;
    trayTip = "Nimbolt: no live data since " + since;
    platform::Trace("main window: live data stale since " + since);
    if (Notifier())
        Notifier()->SetTip(trayTip);
    face->liveStale = true;
    face->RepaintLiveValues(true); // without the live mark
}

void CAltoviewDlg::ArmLiveOverdueTimer() {
    const int64_t dueMs =
        liveFreshness_.DueInMs(loop_.clock().nowMs(), weatherData->timerPeriodMs());
    loop_.setTimer(id_, kTimerLiveOverdue, std::max<int64_t>(dueMs, 1000));
}

// The refresh period may have grown meanwhile (the window went to the tray): only data older
// than the period now in force, and the margin, are overdue.
void CAltoviewDlg::OnLiveOverdueTimer() {
    loop_.killTimer(id_, kTimerLiveOverdue);
    if (liveFreshness_.stale())
        return;
    if (liveFreshness_.DueInMs(loop_.clock().nowMs(), weatherData->timerPeriodMs()) > 0)
        ArmLiveOverdueTimer();
    else
        ShowLiveDataStale();
}

} // namespace ui
