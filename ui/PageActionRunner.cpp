#include "ui/PageActionRunner.h"

#include "data/ConnectionStatus.h"
#include "platform/Trace.h"
#include "settings/Keys.h"
#include "settings/ProgramFolder.h"
#include "ui/AltoviewDlg.h"
#include "ui/PageActionPopup.h"
#include "ui/PageOrigins.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace ui {

void PageActionRunner::CheckTarget(const std::string& address, bool userClick, bool& cancel) {
    if (!window_.surface || !window_.surface->isVisible()) {
        cancel = true; // no page navigates while the window is hidden
        return;
    }
    RunActionIn(address, userClick, cancel);
}

void PageActionRunner::RunActionIn(const std::string& address, bool userClick, bool& cancel) {
    const PageAction action = ParsePageAction(address);
    if (action.kind == PageActionKind::None)
        return;
    if (action.cancel)
        cancel = true;
    if (action.kind == PageActionKind::OpenOutside &&
        DecideOutsideOpen(action.value, userClick) == OutsideOpen::RefusedNoClick) {
        platform::Trace("main window: refused to open outside (no click) " +
                        action.value.substr(0, 200));
        return;
    }
    Run(action);
}

void PageActionRunner::Run(const PageAction& action) {
    CAltoviewDlg& w = window_;
    settings::Profile& profile = w.profile_;
    switch (action.kind) {
    case PageActionKind::None:
    case PageActionKind::Ignore:
        break;
    case PageActionKind::Guts:
        w.ShowPage(action.value);
        break;
    case PageActionKind::EnterZip:
        if (action.value.empty())
            break;
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", action.value);
        settings::keys::kStationId.Write(profile, "");
        w.OnLocationChange();
        break;
    case PageActionKind::Live:
        w.SelectTab("_TAB_LIVE_");
        break;
    case PageActionKind::ChangeSkin:
        w.SelectTab("_TAB_LIVE_");
        if (action.value.empty())
            break;
        profile.WriteProfileString("Reg", "A1", action.value);
        profile.WriteProfileString("Reg", "A2",
                                   std::to_string(static_cast<int32_t>(
                                       static_cast<uint32_t>(w.loop_.clock().wallSeconds()))));
        w.LoadSettings();
        w.designData->FetchNow();
        break;
    case PageActionKind::TabDown:
        if (!action.value.empty())
            platform::Trace("main window: tab marked " + action.value);
        break;
    case PageActionKind::SetTab:
        if (!action.value.empty())
            w.SelectTab(action.value);
        break;
    case PageActionKind::WebPopup:
        popupAddress_ = action.value;
        w.ArmDeferredAction(DeferredAction::WebPopup);
        break;
    case PageActionKind::Preferences:
        w.prefsStartPage = action.page;
        w.ArmDeferredAction(DeferredAction::Preferences);
        break;
    case PageActionKind::InstallWizard: {
        if (w.modalOpen || !w.dialogs_)
            break;
        w.modalOpen = true;
        std::string wizard = w.designData->insWiz;
        w.TargetAgent().SubstituteKeywords(wizard);
        w.dialogs_->InstallWizard(wizard);
        w.modalOpen = false;
        if (!w.exiting())
            w.OnLocationChange();
        break;
    }
    case PageActionKind::ChangeLocation:
        w.ArmDeferredAction(DeferredAction::Locations);
        break;
    case PageActionKind::Menu:
        w.loop_.post(w.id(), kMsgTrayCallback, 0, tray::kTrayContextMenu);
        break;
    case PageActionKind::GoLive:
        if (action.value.empty())
            break;
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", action.value);
        settings::keys::kStationId.Write(profile, action.station);
        w.LoadSettings();
        w.ArmDeferredAction(DeferredAction::Locations);
        break;
    case PageActionKind::OpenOutside:
        w.OpenExternal(action.value);
        break;
    }
}

namespace {

bool SameAction(const std::string& action, const char* word) {
    return action.size() == std::char_traits<char>::length(word) &&
           std::equal(action.begin(), action.end(), word, [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == b;
           });
}

} // namespace

void PageActionRunner::RunTabAction(tabs::CTab& tab) {
    CAltoviewDlg& w = window_;
    if (w.navbarsRebuilding)
        return;
    for (auto& area : w.face->hotAreas)
        area.highlighted = false;
    w.activeTab = tab.name;
    platform::Trace("main window: tab " + tab.name);
    const bool live = SameAction(tab.action, "_BOLT_ACTION_LIVE_");
    const bool guts = SameAction(tab.action, "_BOLT_ACTION_GUTS_");
    if (live) {
        if (w.settings_.zipCode.empty() && !tab.url.empty())
            w.ShowPage(tab.url);
        else
            ShowLive();
    } else if (guts) {
        w.ShowPage(tab.url);
        if (tab.name == "_TAB_ALERT_" && w.trayNotifier)
            w.trayNotifier->EndWarningFlash();
        else if (tab.name == "_TAB_FORECAST_" && w.trayNotifier)
            w.trayNotifier->EndForecastNotification();
    } else if (SameAction(tab.action, "_BOLT_ACTION_PREFERENCES_DIALOG_")) {
        w.prefsStartPage = 0;
        w.ArmDeferredAction(DeferredAction::Preferences);
    } else if (SameAction(tab.action, "_BOLT_ACTION_IE_")) {
        w.OpenExternal(tab.url);
    } else if (SameAction(tab.action, "_BOLT_ACTION_BOLT_WINDOW_")) {
        popupAddress_ = tab.url;
        w.ArmDeferredAction(DeferredAction::WebPopup);
    } else if (SameAction(tab.action, "_BOLT_ACTION_TEST_")) {
        w.ArmDeferredAction(DeferredAction::Locations);
    } else if (SameAction(tab.action, "_BOLT_ACTION_INDEX_")) {
        Run(PageAction{PageActionKind::InstallWizard, true, {}, {}, 0});
    }
    if (!live && !guts) {
        tab.state = tabs::kTabNormal;
        if (w.navbars)
            w.navbars->Present();
    }
}

void PageActionRunner::ShowLive() {
    CAltoviewDlg& w = window_;
    const platform::Rect& centre = CAltoviewDlg::kCentrePaneRect;
    w.centrePane->setGeometry({centre.left, centre.top, centre.left, centre.top});
    w.centrePane->show();
    w.centrePane->stop();
    w.weatherWindowPane->setGeometry(CAltoviewDlg::kWeatherWindowRect);
    w.weatherWindowPane->show();
    w.paneQueue_->ShowOwnCentrePage(w.LocalPage("center_loading.html"));
    w.weatherData->GoOnline();
    if (!w.designData->tdUrl6.empty())
        w.QueueWeatherWindow(w.designData->tdUrl6);
}

void PageActionRunner::OpenPopup() {
    CAltoviewDlg& w = window_;
    const PopupArgs args = ParsePopupArgs(popupAddress_);
    platform::Trace("main window: popup " + std::to_string(args.width) + "x" +
                    std::to_string(args.height) + " \"" + args.title + "\" " + popupAddress_);
    if (w.loadingAnimation)
        w.loadingAnimation->Stop();
    w.modalOpen = true;
    const PopupOutcome outcome =
        RunWebPopup(w.desktop_, popupAddress_, w.options_.bypassCache ? 14 : 0,
                    [&w](const std::string& url) { w.OpenExternal(url); });
    w.modalOpen = false;
    if (!outcome.shown || w.exiting())
        return;
    platform::Trace(std::string("main window: popup closed") +
                    (outcome.liveRequested ? ", live view asked for" : ""));
    if (outcome.liveRequested) {
        w.SelectTab("_TAB_LIVE_");
        w.surface->show(); // brought to the front
    }
}

std::string PaneListener::CurrentPage() const {
    const auto& pane = pane_ == Pane::Centre          ? window_.centrePane
                       : pane_ == Pane::WeatherWindow ? window_.weatherWindowPane
                                                      : window_.bottomPane;
    return pane ? pane->location() : std::string();
}

void PaneListener::beforeNavigate(const std::string& url, bool mainFrame,
                                  platform::NavigationCause cause, bool& cancel) {
    const std::string& programDir = settings::ProgramFolder();
    // Panes show web pages and the program's own pages; no other file is ever opened in them.
    if (!MayLoadInPane(url, mainFrame, programDir)) {
        cancel = true;
        platform::Trace("main window: page refused " + url.substr(0, 200));
        return;
    }
    // Only the program and pages of its own servers may run its actions and use the values it
    // keeps; what another page asks of it is refused.
    if (cause != platform::NavigationCause::Program && CarriesProgramMarkers(url) &&
        !PageMayDriveProgram(CurrentPage(), url, window_.OwnPageHosts(), programDir)) {
        cancel = true;
        platform::Trace("main window: a foreign page's request refused " + url.substr(0, 200));
        return;
    }
    if (pane_ != Pane::Bottom && mainFrame) {
        // An address with keywords is given its values and queued again in their place.
        std::string rewritten = url;
        if (window_.TargetAgent().SubstituteKeywords(rewritten)) {
            cancel = true;
            if (pane_ == Pane::Centre)
                window_.QueueCentre(rewritten);
            else
                window_.QueueWeatherWindow(rewritten);
            return;
        }
    }
    if (pane_ != Pane::Bottom) // the bottom pane follows its links as they are
        actions_.CheckTarget(url, cause != platform::NavigationCause::Page, cancel);
    if (!cancel && mainFrame)
        requested_ = url;
}

// A page's new window opens in the user's browser only when the user clicked for it.
void PaneListener::newWindow(const std::string& url, bool userGesture) {
    OpenOutsideIfAllowed(url, userGesture, "main window",
                         [this](const std::string& address) { window_.OpenInBrowser(address); });
}

namespace {

std::string BeforeQuery(const std::string& url) {
    std::string cut = url.substr(0, url.find('?'));
    for (char& c : cut)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return cut;
}

} // namespace

// The spinner turns while the centre or weather-window pane loads, unless the service is known
// to be out of reach.
void PaneListener::loadStarted() {
    CAltoviewDlg& w = window_;
    if (pane_ == Pane::Bottom || !w.loadingAnimation)
        return;
    const int status = data::ConnectionStatus();
    if (status != data::kStatusUnknown && status != -2)
        w.loadingAnimation->Play();
}

void PaneListener::loadStopped() {
    if (pane_ != Pane::Bottom && window_.loadingAnimation)
        window_.loadingAnimation->Stop();
}

void PaneListener::navigateComplete(const std::string& /*url*/) {
    if (pane_ == Pane::Centre && window_.loadingAnimation)
        window_.loadingAnimation->Stop();
}

// The web engine failed when the centre pane was first shown: without its pages the program
// cannot work, as when the panes could not be made at all.
void PaneListener::paneFailed() {
    if (pane_ != Pane::Centre || window_.exiting())
        return;
    window_.NoWebEngine();
    window_.RunExitSequence();
}

void PaneListener::documentComplete(const std::string& url) {
    CAltoviewDlg& w = window_;
    if (pane_ == Pane::WeatherWindow) {
        if (w.weatherWindowPane->readyState() != platform::ReadyState::Complete ||
            url.find("http:") == std::string::npos)
            return;
        // The bottom strip waits a little after the first service page, then follows each one.
        if (!servicePageSeen_) {
            servicePageSeen_ = true;
            w.loop_.setTimer(w.id_, kTimerBottomAfterWeatherWindow, 5000);
        } else {
            w.loop_.killTimer(w.id_, kTimerBottomAfterWeatherWindow);
            w.QueueBottom(w.BottomPage());
        }
        return;
    }
    if (w.loadingAnimation && pane_ == Pane::Centre)
        w.loadingAnimation->Stop();
    if (pane_ != Pane::Centre || !w.requestContext().fullDisplayActive)
        return;
    if (w.activeTab == "_TAB_LIVE_")
        for (const char* local : {"center_loading.html", "center_failed.html", "alert_failed.html"})
            if (url.find(std::string("Local/") + local) != std::string::npos)
                return;
    if (w.centrePane->readyState() != platform::ReadyState::Complete)
        return;
    // The page the user turned to takes the keys; the bottom strip follows it.
    w.centrePane->focus();
    w.QueueBottom(w.BottomPage());
}

void PaneListener::navigateError(const std::string& url, int /*status*/) {
    CAltoviewDlg& w = window_;
    if (pane_ == Pane::WeatherWindow)
        return;
    const int flags = w.options_.bypassCache ? 14 : 0;
    if (pane_ == Pane::Bottom) {
        const std::string fallback = w.LocalPage("bot_default.html");
        if (url == fallback)
            return; // the local page itself: nothing more to fall back to
        if (w.checkConnection->connectionStatus() == 0)
            w.checkConnection->StartChecking();
        w.bottomPane->navigate(fallback, flags);
        return;
    }
    // Only the page the window asked for is replaced; a frame's failure is the page's own.
    if (BeforeQuery(url) != BeforeQuery(requested_) || url.rfind("file:", 0) == 0)
        return;
    if (w.checkConnection->connectionStatus() == 0)
        w.checkConnection->StartChecking();
    const bool alerts = w.activeTab == "_TAB_ALERT_" && w.warningData->warnings().count > 0;
    w.centrePane->navigate(w.LocalPage(alerts ? "alert_failed.html" : "center_failed.html"), flags);
}

} // namespace ui
