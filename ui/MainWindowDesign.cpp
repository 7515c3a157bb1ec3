// The data objects' addresses, the restart after a change of place or settings, and the
// design's arrival.
#include "platform/Trace.h"
#include "ui/AltoviewDlg.h"
#include "ui/skin/SkinLoader.h"

#include <algorithm>

namespace ui {

void CAltoviewDlg::StartTimerIfStopped(uint32_t timerId, int64_t periodMs) {
    if (!loop_.hasTimer(id_, timerId))
        loop_.setTimer(id_, timerId, periodMs);
}

void CAltoviewDlg::RestartBottomRefresh() {
    const int seconds = requestContext_.current().dormant
                            ? designData->record().adDormantFreshInterval
                            : designData->record().adFreshInterval;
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

void CAltoviewDlg::ReloadAndRestart() {
    LoadSettings();
    // The design's pages name the place: a new place asks for them anew, and the weather
    // window shows the new place's page once they came (not the old place's for up to an hour).
    // Compared with the place they were last asked for, whatever set the place in force
    // before (a page action, the dialog, a second start), so that every change is seen here.
    if (pagesPlace_.Changed(requestContext_.current().zipCode, requestContext_.current().stationId))
        placePagesDue_ = true;
    connection_->Enable();
    connection_->DataOnline();
    if (connection_->enabled()) {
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
                   static_cast<int64_t>(designData->record().designInterval) * 1000);
}

void CAltoviewDlg::OnDesignArrived() {
    panes_->HoldBottomAfterWeatherWindow(false);
    face->ReloadBackground();
    // The live data and the bottom page follow the new look at once.
    weatherData->ApplyRefreshMode();
    weatherData->Fetch();
    RestartBottomRefresh();
    // A strip still on its loading page (the window showed before the design came) takes the
    // design's page now, not at the next refresh or once some centre page finished.
    const std::string strip = panes_->bottom().location();
    if (requestContext_.current().fullDisplayActive && !designData->record().bottomUrl.empty() &&
        (strip.empty() || strip.ends_with("/Local/bot_loading.html")))
        QueueBottom(BottomPage());
    skin::ReloadLogos(*brandLogo, *affiliateLogo, designData->record(), face->drawTarget());
    if (designData->record().maskChanged)
        ApplyRegion(true);
    if (designData->record().leftBarChanged || designData->record().topBarChanged) {
        navbars->Load(designData->record().leftBarChanged, designData->record().topBarChanged);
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
        if (!designData->record().tdUrl6.empty())
            QueueWeatherWindow(designData->record().tdUrl6);
        return;
    }
    if (connection_->failurePagesShown() || (navbars && navbars->TabByName(activeTab)))
        return;
    const auto page = [](const std::string& url) { return url.substr(0, url.find('?')); };
    if (!designData->record().statClks.empty() &&
        page(panes_->centre().location()) == page(designData->record().statClks)) {
        platform::Trace("main window: the station page of the new place");
        ShowPage(designData->record().statClks);
        if (navbars)
            navbars->MarkPageShown(designData->record().statClks);
        return;
    }
    SelectTab("_TAB_LIVE_");
}

void CAltoviewDlg::OpenLocationDialog() {
    // Nothing polls the old place while the user picks a new one.
    weatherData->StopPolling();
    connection_->Disable();
    std::string manager = designData->record().locMan;
    TargetAgent().SubstituteKeywords(manager);
    dialogs_->Locations(manager);
}

void CAltoviewDlg::OnLocationChange() {
    // The starting copy or the location dialog wrote the new location. Reloading passes the
    // new addresses on, which also moves the polling loop to the new place.
    ReloadAndRestart();
}

} // namespace ui
