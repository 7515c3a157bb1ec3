#include "ui/PageActionRunner.h"

#include "data/CheckConnection.h"
#include "data/ConnectionStatus.h"
#include "platform/Trace.h"
#include "settings/Keys.h"
#include "settings/ProgramFolder.h"
#include "ui/PageActionPopup.h"
#include "ui/PageOrigins.h"
#include "ui/PaneQueue.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace ui {

void PageActionRunner::CheckTarget(const std::string& address, bool userClick, bool& cancel) {
    if (!host_.windowVisible()) {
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
    PageActionHost& w = host_;
    settings::Profile& profile = w.profile();
    switch (action.kind) {
    case PageActionKind::None:
    case PageActionKind::Ignore:
        break;
    case PageActionKind::Guts:
        w.showPage(action.value);
        break;
    case PageActionKind::EnterZip:
        if (action.value.empty())
            break;
        settings::keys::kZipCode.Write(profile, action.value);
        settings::keys::kStationId.Write(profile, "");
        w.locationChanged();
        break;
    case PageActionKind::Live:
        w.selectTab("_TAB_LIVE_");
        break;
    case PageActionKind::ChangeSkin:
        w.selectTab("_TAB_LIVE_");
        if (action.value.empty())
            break;
        settings::keys::kSkinCode.Write(profile, action.value);
        settings::keys::kSkinChosenAt.Write(
            profile, std::to_string(static_cast<int32_t>(static_cast<uint32_t>(w.wallSeconds()))));
        w.reloadSettings();
        w.fetchDesignNow();
        break;
    case PageActionKind::TabDown:
        if (!action.value.empty())
            platform::Trace("main window: tab marked " + action.value);
        break;
    case PageActionKind::SetTab:
        if (!action.value.empty())
            w.selectTab(action.value);
        break;
    case PageActionKind::WebPopup:
        popupAddress_ = action.value;
        w.openWebPopupSoon();
        break;
    case PageActionKind::Preferences:
        w.openPreferencesSoon(action.page);
        break;
    case PageActionKind::InstallWizard: {
        if (w.modalDialogOpen())
            break;
        w.setModalDialogOpen(true);
        const bool shown = w.runInstallWizard();
        w.setModalDialogOpen(false);
        if (shown && !w.exiting())
            w.locationChanged();
        break;
    }
    case PageActionKind::ChangeLocation:
        w.openLocationDialogSoon();
        break;
    case PageActionKind::Menu:
        w.openContextMenuSoon();
        break;
    case PageActionKind::GoLive:
        if (action.value.empty())
            break;
        settings::keys::kZipCode.Write(profile, action.value);
        settings::keys::kStationId.Write(profile, action.station);
        w.reloadSettings();
        w.openLocationDialogSoon();
        break;
    case PageActionKind::OpenOutside:
        w.openExternal(action.value);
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
    PageActionHost& w = host_;
    if (w.tabsRebuilding())
        return;
    w.clearHotAreaHighlights();
    w.setActiveTab(tab.name);
    platform::Trace("main window: tab " + tab.name);
    const bool live = SameAction(tab.action, "_BOLT_ACTION_LIVE_");
    const bool guts = SameAction(tab.action, "_BOLT_ACTION_GUTS_");
    if (live) {
        if (!w.hasPlace() && !tab.url.empty())
            w.showPage(tab.url);
        else
            w.showLiveView();
    } else if (guts) {
        w.showPage(tab.url);
        if (tab.name == "_TAB_ALERT_")
            w.endWarningFlash();
        else if (tab.name == "_TAB_FORECAST_")
            w.endForecastNotification();
    } else if (SameAction(tab.action, "_BOLT_ACTION_PREFERENCES_DIALOG_")) {
        w.openPreferencesSoon(0);
    } else if (SameAction(tab.action, "_BOLT_ACTION_IE_")) {
        w.openExternal(tab.url);
    } else if (SameAction(tab.action, "_BOLT_ACTION_BOLT_WINDOW_")) {
        popupAddress_ = tab.url;
        w.openWebPopupSoon();
    } else if (SameAction(tab.action, "_BOLT_ACTION_TEST_")) {
        w.openLocationDialogSoon();
    } else if (SameAction(tab.action, "_BOLT_ACTION_INDEX_")) {
        Run(PageAction{PageActionKind::InstallWizard, true, {}, {}, 0});
    }
    if (!live && !guts) {
        tab.state = tabs::kTabNormal;
        w.presentTabs();
    }
}

void PageActionRunner::OpenPopup() {
    PageActionHost& w = host_;
    const PopupArgs args = ParsePopupArgs(popupAddress_);
    platform::Trace("main window: popup " + std::to_string(args.width) + "x" +
                    std::to_string(args.height) + " \"" + args.title + "\" " + popupAddress_);
    w.stopLoadingAnimation();
    w.setModalDialogOpen(true);
    const PopupOutcome outcome =
        RunWebPopup(w.desktop(), popupAddress_, w.pagesBypassCache() ? 14 : 0,
                    [&w](const std::string& url) { w.openExternal(url); });
    w.setModalDialogOpen(false);
    if (!outcome.shown || w.exiting())
        return;
    platform::Trace(std::string("main window: popup closed") +
                    (outcome.liveRequested ? ", live view asked for" : ""));
    if (outcome.liveRequested) {
        w.selectTab("_TAB_LIVE_");
        w.bringToFront();
    }
}

std::string PaneListener::CurrentPage() const {
    const platform::BrowserPane* pane = host_.pane(pane_);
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
        !PageMayDriveProgram(CurrentPage(), url, host_.ownPageHosts(), programDir)) {
        cancel = true;
        platform::Trace("main window: a foreign page's request refused " + url.substr(0, 200));
        return;
    }
    if (pane_ != Pane::Bottom && mainFrame) {
        // An address with keywords is given its values and queued again in their place.
        std::string rewritten = url;
        if (host_.substituteKeywords(rewritten)) {
            cancel = true;
            host_.queuePage(pane_, rewritten);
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
                         [this](const std::string& address) { host_.openInBrowser(address); });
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
    if (pane_ == Pane::Bottom)
        return;
    const int status = data::ConnectionStatus();
    if (status != data::kStatusUnknown && status != -2)
        host_.playLoadingAnimation();
}

void PaneListener::loadStopped() {
    if (pane_ != Pane::Bottom)
        host_.stopLoadingAnimation();
}

void PaneListener::navigateComplete(const std::string& /*url*/) {
    if (pane_ == Pane::Centre)
        host_.stopLoadingAnimation();
}

// The web engine failed when the centre pane was first shown: without its pages the program
// cannot work, as when the panes could not be made at all.
void PaneListener::paneFailed() {
    if (pane_ != Pane::Centre || host_.exiting())
        return;
    host_.failWithoutWebEngine();
}

void PaneListener::documentComplete(const std::string& url) {
    PageActionHost& w = host_;
    if (pane_ == Pane::WeatherWindow) {
        if (w.pane(PaneId::WeatherWindow)->readyState() != platform::ReadyState::Complete ||
            url.find("http:") == std::string::npos)
            return;
        // The bottom strip waits a little after the first service page, then follows each one.
        if (!servicePageSeen_) {
            servicePageSeen_ = true;
            w.holdBottomAfterWeatherWindow(true);
        } else {
            w.holdBottomAfterWeatherWindow(false);
            w.queuePage(PaneId::Bottom, w.bottomPage());
        }
        return;
    }
    if (pane_ == Pane::Centre)
        w.stopLoadingAnimation();
    if (pane_ != Pane::Centre || !w.fullDisplayActive())
        return;
    if (w.currentTab() == "_TAB_LIVE_")
        for (const char* local : {"center_loading.html", "center_failed.html", "alert_failed.html"})
            if (url.find(std::string("Local/") + local) != std::string::npos)
                return;
    platform::BrowserPane& centre = *w.pane(PaneId::Centre);
    if (centre.readyState() != platform::ReadyState::Complete)
        return;
    // The page the user turned to takes the keys; the bottom strip follows it.
    centre.focus();
    w.queuePage(PaneId::Bottom, w.bottomPage());
}

void PaneListener::navigateError(const std::string& url, int /*status*/) {
    PageActionHost& w = host_;
    if (pane_ == Pane::WeatherWindow)
        return;
    const int flags = w.pagesBypassCache() ? 14 : 0;
    if (pane_ == Pane::Bottom) {
        const std::string fallback = LocalPageAddress("bot_default.html");
        if (url == fallback)
            return; // the local page itself: nothing more to fall back to
        w.checkConnectionAfterPageFailure();
        w.pane(PaneId::Bottom)->navigate(fallback, flags);
        return;
    }
    // Only the page the window asked for is replaced; a frame's failure is the page's own.
    if (BeforeQuery(url) != BeforeQuery(requested_) || url.rfind("file:", 0) == 0)
        return;
    w.checkConnectionAfterPageFailure();
    const bool alerts = w.currentTab() == "_TAB_ALERT_" && w.warningsHeld();
    w.pane(PaneId::Centre)
        ->navigate(LocalPageAddress(alerts ? "alert_failed.html" : "center_failed.html"), flags);
}

} // namespace ui
