// The main window's timers: start-up decision, minute timer, navigation pump, deferred actions.
#include "data/ConnectionStatus.h"
#include "data/Reachability.h"
#include "data/ServerHosts.h"
#include "platform/Trace.h"
#include "settings/Keys.h"
#include "settings/RegistryHelpers.h"
#include "ui/AltoviewDlg.h"
#include "ui/WindowPlacement.h"

#include <cstdio>
#include <malloc.h>
#include <utility>

namespace ui {

namespace {
constexpr int64_t kMinuteMs = 60000;
} // namespace

void CAltoviewDlg::OnStartupTick() {
    StartInputs in;
    in.startMode = options_.startMode;
    in.upgradedFromOlder = settings_.upgradedFromOlder != 0;
    in.fullDisplaySetting = settings_.fullDisplay != 0;
    in.realtimeEnabled = connection_->enabled();
    in.connected = data::ConnectionStatus() == 0;
    in.liveReady = weatherData->hasData() || requestContext_.current().zipCode.empty();
    in.designReady = designData->hasData();
    if (startup_.firstTick()) {
        platform::TraceStartPhase("first tick");
        surface->hide();
        surface->move(position);
        surface->resize({kWindowWidth, kWindowHeight});
        panes_->weatherWindow().setGeometry(kWeatherWindowRect);
        // A start that shows the window at once (below) composes the face and shapes the window
        // there; doing both here as well would decode the mask and build the region twice.
        const bool shownAtOnce = StartupDecision::ShowsAtOnce(in);
        if (!shownAtOnce)
            ComposeBackBuffer();
        surface->hide();
        if (!shownAtOnce)
            ApplyRegion(false);
        loop_.setTimer(id_, kTimerStartup, 1000);
    }
    bool recheck = false;
    const StartStep step = startup_.Tick(in, recheck);
    if (recheck)
        checkConnection->StartChecking();
    bool decided = true;
    bool shownNow = false;
    switch (step) {
    case StartStep::StayInTray:
        surface->minimise();
        surface->hide();
        requestContext_.SetFullDisplayActive(false);
        ArmNavigationPump();
        break;
    case StartStep::Show:
        loop_.killTimer(id_, kTimerStartup);
        if (StartupDecision::ShowsAtOnce(in))
            userActive = true; // started by the user, or shown at once after an upgrade
        ShowFullDisplay(true);
        shownNow = true;
        break;
    case StartStep::Minimise:
        surface->minimise();
        surface->hide();
        break;
    case StartStep::Wait:
        decided = false;
        break;
    case StartStep::AskSite:
        // The web site decides; asking it can take seconds, so a worker asks and its answer
        // (kMsgReachabilityChecked) decides, while the window stays responsive.
        loop_.killTimer(id_, kTimerStartup);
        StartReachabilityCheck();
        decided = false;
        break;
    }
    CreateTrayIcon(); // unless it was added with the window
    if (decided)
        FinishStartPhase(shownNow);
    settings::keys::kOldVersion.Write(profile_, NIMBOLT_VERSION);
    LandStartWrites();
}

void CAltoviewDlg::LandStartWrites() {
    if (options_.landStartWrites)
        std::exchange(options_.landStartWrites, nullptr)();
}

void CAltoviewDlg::StartReachabilityCheck() {
    if (reachabilityCheck_ && !reachabilityCheck_->finished())
        return;
    const std::string site = data::Hosts().website + "/";
    platform::EventLoop& loop = loop_;
    const platform::TargetId window = id_;
    reachabilityCheck_ = loop_.startWorker(
        [&loop, window, site] {
            const bool reachable = data::CheckInternetReachable(site);
            loop.post(window, kMsgReachabilityChecked, reachable ? 1 : 0, 0);
        },
        platform::ThreadPriority::Normal, "reach-check");
}

void CAltoviewDlg::OnReachabilityChecked(bool reachable) {
    if (startup_.over() || exiting())
        return; // a tray click or the exit decided meanwhile
    if (reachable) {
        ShowFullDisplay(true);
    } else {
        surface->minimise();
        surface->hide();
    }
    FinishStartPhase(reachable);
}

// The first display is decided, by the start-up timer or by a tray click before it decided.
void CAltoviewDlg::FinishStartPhase(bool shownNow) {
    loop_.killTimer(id_, kTimerStartup);
    startup_.Finish();
    // Before the values land, whose wait for the disk would hold it up.
    if (options_.startDecided && !exiting()) // a program on its way out starts nothing
        std::exchange(options_.startDecided, nullptr)();
    LandStartWrites(); // a tray click or a hand-over may decide before the first tick
    desktop_.images().dropDecodedAhead(); // what the first display did not use
    if (Notifier())
        Notifier()->StartRefreshTimer();
    loop_.setTimer(id_, kTimerMinute, kMinuteMs);
    if (panes_->bottom().location().empty())
        panes_->bottom().navigate(LocalPage("bot_loading.html"), 0);
    panes_->weatherWindow().navigate(LocalPage("WxWindow_loading.html"), 0);
    SelectTab("_TAB_LIVE_");
    if (settings_.upgradedFromOlder && shownNow && data::ConnectionStatus() == 0)
        SendIntroductionRequest();
}

void CAltoviewDlg::SendIntroductionRequest() {
    const data::RequestContext& request = requestContext_.current();
    char query[1024];
    std::snprintf(query, sizeof query,
                  "PreVer=%s&CurVer=%s&Download=%d&RegID=%s&PromoCode=%s&Zip=%s&MiniReg=%s"
                  "&UserName=%s&Speciial=%d&Components=%s",
                  settings::keys::kOldVersion.Read(profile_).c_str(), NIMBOLT_VERSION,
                  options_.install.downloadId, request.clientNumber.c_str(),
                  options_.install.promoCode.c_str(), request.zipCode.c_str(), "", "",
                  settings::keys::kSpecial.Read(profile_),
                  settings::keys::kComponents.Read(profile_).c_str());
    settings::keys::kComponents.Write(profile_, "");
    QueueCentre(data::Hosts().website + "/introduction/introduction.asp?" + query);
}

void CAltoviewDlg::OnMinuteTimer() {
    const data::RequestContext& request = requestContext_.current();
    // Clean-up of an older installation, once per run, while the window is not in use.
    const bool pending = !cleanupDone && std::atoi(settings_.cleanupSessions.c_str()) < 2;
    bool skippedForUse = false;
    if (pending) {
        const std::string client =
            settings::ReadClientNumber(profile_, options_.install.allUsersInstall);
        if (client.size() > 1 && std::atoll(client.c_str()) > 0) {
            if (!request.inUse()) {
                if (options_.oldInstallCleanup)
                    options_.oldInstallCleanup();
                const int runs =
                    std::atoi(settings::keys::kCleanupSessions.Read(profile_).c_str()) + 1;
                settings::keys::kCleanupSessions.Write(profile_, std::to_string(runs));
                cleanupDone = true;
            } else {
                skippedForUse = true;
            }
        }
    }
    if (!skippedForUse && request.dormant && !surface->isVisible())
        return;

    if (connection_->MinutePassed(designData->record().timeToDormant, request.dormant)) {
        requestContext_.SetDormant(true);
        platform::Trace("main window: dormant");
        ArmNavigationPump();
        if (connection_->enabled()) {
            checkConnection->StartChecking();
            weatherData->ApplyRefreshMode();
            weatherData->Fetch();
        }
        RestartBottomRefresh();
    }
    if (loop_.clock().wallSeconds() - weatherData->observation().receivedAt >= kStaleDataSeconds) {
        weatherData->BlankReadings();
        ComposeBackBuffer();
        PresentAll();
    }
    const int64_t tdMs = static_cast<int64_t>(designData->record().tdInterval) * 1000;
    const int64_t idleMs = connection_->idleMs();
    if (designData->record().tdInterval > 300 && idleMs > tdMs && idleMs % tdMs == 0 &&
        !designData->record().tdUrl6.empty())
        QueueWeatherWindow(designData->record().tdUrl6);
}

void CAltoviewDlg::QueueCentre(const std::string& url) {
    panes_->Queue(PaneId::Centre, url);
}
void CAltoviewDlg::QueueBottom(const std::string& url) {
    panes_->Queue(PaneId::Bottom, url);
}
void CAltoviewDlg::QueueWeatherWindow(const std::string& url) {
    panes_->Queue(PaneId::WeatherWindow, url);
}

PumpGate CAltoviewDlg::NavigationPumpGate() const {
    const data::RequestContext& request = requestContext_.current();
    return {!connection_ || connection_->enabled(), request.fullDisplayActive, request.dormant,
            surface && surface->isVisible(), options_.bypassCache};
}

void CAltoviewDlg::ArmNavigationPump() {
    if (panes_)
        panes_->Arm();
}

std::string CAltoviewDlg::LocalPage(const std::string& name) const {
    return LocalPageAddress(name);
}

void CAltoviewDlg::ArmDeferredAction(DeferredAction action) {
    deferredAction = action;
    loop_.setTimer(id_, kTimerDeferred, 100);
}

void CAltoviewDlg::OnDeferredAction() {
    loop_.killTimer(id_, kTimerDeferred);
    const DeferredAction action = deferredAction;
    deferredAction = DeferredAction::None;
    if (action == DeferredAction::UpgradeOffer && !exiting()) {
        upgrade_->ShowUpgradeOffer(); // counts as shown even while another dialog keeps it away
        return;
    }
    if (modalOpen || exiting())
        return; // one dialog at a time, and none once the program is ending
    switch (action) {
    case DeferredAction::Locations: {
        if (!dialogs_)
            return;
        // The old place's data stop while the user picks the new one.
        SelectTab("_TAB_LIVE_");
        modalOpen = true;
        OpenLocationDialog();
        modalOpen = false;
        if (exiting())
            break; // the exit closed the dialog: nothing restarts
        settings::keys::kLocChangeTime.Write(
            profile_, static_cast<int>(static_cast<uint32_t>(loop_.clock().wallSeconds())));
        ReloadAndRestart();
        ComposeBackBuffer();
        PresentAll();
        break;
    }
    case DeferredAction::Preferences: {
        if (!dialogs_)
            return;
        if (action == DeferredAction::Preferences) {
            // The data stop while the user changes what they are about.
            SelectTab("_TAB_LIVE_");
            weatherData->StopPolling();
            connection_->Disable();
        }
        modalOpen = true;
        dialogs_->Preferences(prefsStartPage);
        modalOpen = false;
        if (exiting())
            break;
        ReloadAndRestart();
        loop_.post(id_, kMsgPreferencesClosed);
        break;
    }
    case DeferredAction::WebPopup:
        if (pageActions)
            pageActions->OpenPopup();
        break;
    case DeferredAction::Announcement:
        ShowAnnouncement();
        break;
    default:
        break;
    }
}

} // namespace ui
