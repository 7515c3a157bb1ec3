#pragma once

#include "data/CheckConnection.h"
#include "data/CommandData.h"
#include "data/DesignData.h"
#include "data/ForecastData.h"
#include "data/InstallValues.h"
#include "data/TargetAgent.h"
#include "data/WarningData.h"
#include "data/WeatherDataLogger.h"
#include "platform/Desktop.h"
#include "platform/EventLoop.h"
#include "settings/MainWindowSettings.h"
#include "settings/Profile.h"
#include "ui/ConnectionPart.h"
#include "ui/DialogLauncher.h"
#include "ui/HandOverMessages.h"
#include "ui/LoadingAnimation.h"
#include "ui/LocationsPart.h"
#include "ui/MainWindowIds.h"
#include "ui/MessageRouter.h"
#include "ui/NoticesPart.h"
#include "ui/PageActionHost.h"
#include "ui/PageActionRunner.h"
#include "ui/PageOrigins.h"
#include "ui/PanesPart.h"
#include "ui/PlaceOfPages.h"
#include "ui/RequestContextSource.h"
#include "ui/SerialPart.h"
#include "ui/StartupDecision.h"
#include "ui/TimerTable.h"
#include "ui/UpgradePart.h"
#include "ui/WindowOptions.h"
#include "ui/drawing/WindowFace.h"
#include "ui/skin/SkinPicture.h"
#include "ui/tabs/NavigationBars.h"
#include "ui/tray/IconLibrary.h"
#include "ui/tray/TrayOwner.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Announcements;

// The main window. Owns the program's objects and runs the program's only message loop.
class CAltoviewDlg : public platform::MessageTarget,
                     public tray::TrayOwner,
                     private platform::SurfaceListener,
                     private PageActionHost,
                     private ConnectionHost,
                     private tabs::TabHost,
                     private UpgradeHost {
public:
    static constexpr platform::Rect kCentrePaneRect = PanesPart::kCentreRect;
    static constexpr platform::Rect kBottomPaneRect = PanesPart::kBottomRect;
    static constexpr platform::Rect kWeatherWindowRect = PanesPart::kWeatherWindowRect;
    static constexpr platform::Rect kLeftBarRect{36, 125, 151, 345};
    static constexpr platform::Rect kTopBarRect{152, 69, 558, 85};
    static constexpr int64_t kStaleDataSeconds = 7201;
    static constexpr int kPumpTickMs = PaneQueue::kPumpTickMs;

    CAltoviewDlg(platform::EventLoop& loop, settings::Profile& profile, platform::Desktop& desktop,
                 DialogLauncher* dialogs = nullptr, WindowOptions options = {});
    ~CAltoviewDlg() override;
    CAltoviewDlg(const CAltoviewDlg&) = delete;
    CAltoviewDlg& operator=(const CAltoviewDlg&) = delete;

    // Registers the window and initialises it; false when initialisation failed (the user was
    // told why).
    bool Create();
    // Runs the modal loop until the window ends; returns its result.
    intptr_t RunModalLoop();
    intptr_t DoModal() { return Create() ? RunModalLoop() : -1; }

    platform::TargetId id() const { return id_; }
    const settings::MainWindowSettings& settings() const { return settings_; }
    bool exiting() const override;
    // The exit sequence's ticks so far (0 until it starts).
    int exitTicks() const { return exitTicks_; }
    // What the requests of the data objects send (the place, units, level, display flags).
    const data::RequestContext& requestContext() const { return requestContext_.current(); }
    // Whether the first display is decided yet.
    const StartupDecision& startup() const { return startup_; }

    // What the exit sequence waits for: each source says whether workers of its object still
    // run (each data object adds its own).
    using FetchThreadSource = std::function<bool()>;
    void addExitWaitSource(FetchThreadSource source) {
        exitWaitSources_.push_back(std::move(source));
    }

    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

    // Display.
    void ShowFullDisplay(bool promptsAllowed) override;
    void Minimise();
    void CloseToTray();
    void ArmDeferredAction(DeferredAction action);
    // Selects a tab by name ("_TAB_LIVE_", "_TAB_FORECAST_", ...).
    void SelectTab(const std::string& name);
    // Shows the centre pane in place of the weather-window pane and queues `url` for it (an
    // empty address only rearranges the panes).
    void ShowPage(const std::string& url);
    // Opens a web or mail address in the user's web browser; anything else is ignored.
    void OpenExternal(const std::string& url);
    // Hands an address to the user's browser as it is.
    void OpenInBrowser(const std::string& url);
    // The servers whose pages may drive the program: the configured ones and the directory's.
    OwnHosts OwnPageHosts() const;

    // Connection.
    void ReloadAndRestart();
    void PassAddresses();

    // Pages for the panes, started one per pump tick.
    void QueueCentre(const std::string& url);
    void QueueBottom(const std::string& url);
    void QueueWeatherWindow(const std::string& url);
    std::string LocalPage(const std::string& name) const;

    // Locations, the launcher's list and the context menu.
    void SetAppModelID();
    // "_BOLT_ACTION_ENTER_ZIP_=12345": a five-character ZIP code with no station.
    void EnterZip(const std::string& action);
    void SetLocationAndOpenDialog(const std::string& zip, const std::string& stationId);
    void TrackContextMenu(platform::Point at);
    // The install wizard of the design ("InsWiz"); refused while another dialog is open.
    void OpenInstallWizard();

    // Rewrites every address the window sends or opens (keyword markers and placeholders).
    data::CTargetAgent& TargetAgent();

    // What the user sees of the window's state: the tab shown ("_TAB_LIVE_", ...), whether one
    // of the program's dialogs is open, and the last thing the user did with the window (what
    // an announcement's trigger is compared with: 0 a hot area, 1 minimised, 11 a press on the
    // background, -1 nothing yet).
    const std::string& activeTabName() const { return activeTab; }
    bool modalDialogOpen() const override { return modalOpen; }
    int lastUserAction() const { return lastAction; }
    // The live observation as the window shows it (its readings, the place in its title).
    const data::Observation& shownObservation() const { return weatherData->observation(); }

private:
    // What page actions and the panes ask of the window (ui/MainWindowPageHost.cpp).
    bool windowVisible() const override { return IsWindowVisible(); }
    void bringToFront() override;
    settings::Profile& profile() override { return profile_; }
    platform::Desktop& desktop() override { return desktop_; }
    int64_t wallSeconds() const override;
    void reloadSettings() override { LoadSettings(); }
    void locationChanged() override { OnLocationChange(); }
    bool hasPlace() const override { return !settings_.zipCode.empty(); }
    void fetchDesignNow() override;
    void setModalDialogOpen(bool open) override { modalOpen = open; }
    bool runInstallWizard() override;
    void openLocationDialogSoon() override { ArmDeferredAction(DeferredAction::Locations); }
    void openPreferencesSoon(int page) override;
    void openWebPopupSoon() override { ArmDeferredAction(DeferredAction::WebPopup); }
    void openContextMenuSoon() override;
    void selectTab(const std::string& name) override { SelectTab(name); }
    const std::string& currentTab() const override { return activeTab; }
    void setActiveTab(const std::string& name) override { activeTab = name; }
    bool tabsRebuilding() const override { return navbars && navbars->rebuilding(); }
    void presentTabs() override;
    void clearHotAreaHighlights() override;
    void endWarningFlash() override;
    void endForecastNotification() override;
    void showPage(const std::string& url) override { ShowPage(url); }
    void showLiveView() override { ShowLiveView(); }
    void openExternal(const std::string& url) override { OpenExternal(url); }
    void openInBrowser(const std::string& url) override { OpenInBrowser(url); }
    platform::BrowserPane* pane(PaneId which) override { return panes_->pane(which); }
    void queuePage(PaneId which, const std::string& url) override { panes_->Queue(which, url); }
    std::string bottomPage() const override { return BottomPage(); }
    void holdBottomAfterWeatherWindow(bool hold) override {
        panes_->HoldBottomAfterWeatherWindow(hold);
    }
    OwnHosts ownPageHosts() const override { return OwnPageHosts(); }
    bool substituteKeywords(std::string& address) override;
    void playLoadingAnimation() override;
    void stopLoadingAnimation() override;
    void checkConnectionAfterPageFailure() override { connection_->RecheckAfterPageFailure(); }
    bool warningsHeld() const override;
    bool pagesBypassCache() const override { return options_.bypassCache; }
    bool fullDisplayActive() const override { return requestContext_.current().fullDisplayActive; }
    void failWithoutWebEngine() override;

    // What the tab bars ask of the window.
    platform::Canvas* tabsDrawTarget() override;
    void presentTabs(const platform::Canvas& backBuffer, const platform::Rect& rect) override;
    void runTabAction(tabs::CTab& tab) override;

    // What the connection part asks of the window (ui/MainWindowLive.cpp).
    void passAddresses() override { PassAddresses(); }
    void connectionSwitched(bool enabled) override;
    void restartBottomRefresh() override { RestartBottomRefresh(); }
    const data::RequestContext& request() const override { return requestContext_.current(); }
    tray::TrayNotifier* notifier() override { return Notifier(); }
    void redraw() override;
    void showLiveData(bool live, const std::string& tip) override;
    void showLiveDataStale(const std::string& tip) override;
    bool liveMarkStale() const override { return face->liveStale; }
    void setLiveMarkStale(bool stale) override { face->liveStale = stale; }
    bool hasTab(const std::string& name) const override;
    void showOwnCentrePage(const std::string& url) override { panes_->ShowOwnCentrePage(url); }

    // What upgrades ask of the window.
    platform::Tray* trayIcon() override { return notices_ ? notices_->trayIcon() : nullptr; }
    void setTitle(const std::string& title) override;
    void restoreTitle() override;

    // The live view: the centre pane collapsed on its loading page, the weather window shown.
    void ShowLiveView();

    bool OnInitDialog();
    void CreateTrayIcon(); // once
    // The tray icon's notices, once the icon is there.
    tray::TrayNotifier* Notifier() const { return notices_ ? notices_->notifier() : nullptr; }
    void LoadSettings();
    bool CreatePanes();
    bool CreateDataObjects();
    // The part's messages and timers come to it from now on.
    void AddPart(FeaturePart& part);
    void DecodeFaceAhead();
    // Lands the settings written while the window was made, once: at the end of the first tick
    // of the start-up timer, or when the start phase or the program ends before it.
    void LandStartWrites();
    // A start that shows the window at the first tick of the start-up timer (a user's start).
    bool ShowsAtFirstTick() const;
    void Fail(const std::string& first);
    void NoWebEngine();

    void OnCommand(uint32_t command);
    // Each timer goes to the part that declared it; these are the window's own.
    void AddOwnTimers();
    void OnTrimTimer();
    void OnStartupTick();
    void FinishStartPhase(bool shownNow);
    void StartReachabilityCheck();
    void OnReachabilityChecked(bool reachable);
    void SendIntroductionRequest();
    void OnMinuteTimer();
    // Timer 215 runs only while a queued page can be started; otherwise the window sleeps.
    void ArmNavigationPump();
    PumpGate NavigationPumpGate() const;
    void OnDeferredAction();
    void OnLocationChange();
    void OpenLocationDialog();
    // The three forecast tiles take the forecast object's days.
    void FeedForecastTiles();
    void OnForecastArrived();
    // Whoever shows the alert tab, custom-alert page or forecast tab until the web panes do.
    void OpenCustomAlertPage();
    void OnDesignArrived();
    void ReselectActiveTab();
    void ShowNewPlacePages();
    void RestartBottomRefresh();
    void WakeUp();
    void LeaveDormancy(); // dormant = 0, noted in the trace when it was set
    void StartTimerIfStopped(uint32_t timerId, int64_t periodMs);

    // The announcement popup (its own collaborator, ui/Announcements.h).
    void CreateAnnouncements();
    void UpdateAnnouncement();
    bool AnnouncementDue();
    void ShowAnnouncement(); // deferred action 8

    void RunExitSequence();
    void OnExitTick();
    bool fetchThreadsRunning() const;

    // Drawing.
    bool CreateDrawing();
    void ComposeBackBuffer();
    void PresentAll();
    void ApplyRegion(bool framelessRequest);
    std::string BottomPage() const; // the design's bottom page, or the local loading page
    void RunHotArea(int type);
    void SetTooltips(); // the window's own and the tabs'
    // What the mouse is over, for the cursor, dragging and clicks.
    int HotAreaAt(platform::Point client) const;
    const skin::CSkinPicture* LogoAt(platform::Point client) const;

    // What the tray asks of the window.
    void EndStartPhase() override;
    void SetUserActive() override { userActive = true; }
    void OpenContextMenu() override;
    bool IsWindowVisible() const override { return surface && surface->isVisible(); }
    bool FullDisplayActive() const override { return requestContext_.current().fullDisplayActive; }
    void MinimiseToTaskbar() override { surface->minimise(); }
    tray::WarningLook DesignWarningLook() const override;
    void BlinkAlertTab(bool on) override;
    void SetAlertOverlay(bool) override {}
    void FetchLiveData() override { weatherData->Fetch(); }
    void SetWindowIcon(const tray::TrayImage& icon) override;

    // Surface and tray events.
    void mouseMoved(const platform::MouseEvent& event) override;
    void mouseLeft() override;
    void leftPressed(const platform::MouseEvent& event) override;
    void leftReleased(const platform::MouseEvent& event) override;
    void rightPressed(const platform::MouseEvent& event) override;
    void rightReleased(const platform::MouseEvent& event) override;
    void moved(platform::Point topLeft) override;
    void minimised() override;
    void restored(platform::Size size) override;
    void closeRequested() override;
    void activated() override;

    // Owned objects.
    std::unique_ptr<data::CWeatherDataLogger> weatherData;
    std::unique_ptr<data::CForecastData> forecastData;
    std::unique_ptr<data::CDesignData> designData;
    std::unique_ptr<data::CWarningData> warningData;
    std::unique_ptr<data::CCheckConnection> checkConnection;
    std::unique_ptr<platform::Surface> surface;
    std::unique_ptr<platform::Canvas> backBuffer;
    std::unique_ptr<drawing::CWindowFace> face;
    std::unique_ptr<LoadingAnimation> loadingAnimation;
    std::unique_ptr<tabs::NavigationBars> navbars;

    // State, and further owned objects.
    int lastAction = -1;
    int prefsStartPage = 0;
    bool modalOpen = false;
    platform::Point position{100, 100};
    std::string activeTab = "_TAB_LIVE_";
    bool userActive = false;
    std::unique_ptr<data::CCommandData> commandData;
    std::unique_ptr<skin::CSkinPicture> backgroundPicture;
    std::unique_ptr<skin::CSkinPicture> brandLogo;
    std::unique_ptr<skin::CSkinPicture> affiliateLogo;
    std::unique_ptr<tray::IconLibrary> trayIcons;
    std::unique_ptr<PageActionRunner> pageActions;
    DeferredAction deferredAction = DeferredAction::None;
    bool alternateDesignUrl = false;
    platform::Size screen{800, 600};
    std::string urlAfterDesign;
    bool placePagesDue_ = false; // the place changed: its pages come with the next design
    PlaceOfPages pagesPlace_;    // the place the design's pages were last asked for
    bool cleanupDone = false;

    platform::EventLoop& loop_;
    settings::Profile& profile_;
    platform::Desktop& desktop_;
    DialogLauncher* dialogs_;
    WindowOptions options_;
    platform::TargetHandle id_;
    std::unique_ptr<data::CTargetAgent> targetAgent_; // made on first use
    // The parts, and which messages and timers go to which.
    std::unique_ptr<NoticesPart> notices_; // goes before the tray's icon library
    std::unique_ptr<Announcements> announcements_;
    std::unique_ptr<UpgradePart> upgrade_;
    std::unique_ptr<SerialPart> serial_;
    std::unique_ptr<LocationsPart> locations_;
    std::unique_ptr<ConnectionPart> connection_;
    std::unique_ptr<PanesPart> panes_; // the web panes and the pages waiting for them
    std::unique_ptr<TimerTable> ownTimers_;
    MessageRouter router_;
    platform::ModalRun modal_;
    settings::MainWindowSettings settings_;
    // The request values, handed to every data object whenever they change.
    RequestContextSource requestContext_;
    int exitTicks_ = 0;
    std::vector<FetchThreadSource> exitWaitSources_;
    platform::Worker reachabilityCheck_; // the start phase's last check, while it runs
    StartupDecision startup_;
    platform::Point lastMouse_{-1000, -1000};
    platform::Point pressPoint_;
    platform::Point pressWindow_;
    bool dragging_ = false;
    // The session ends (or a termination signal came): the exit does not wait for fetches.
    bool exitHurried_ = false;
    bool locationAsked_ = false; // the location dialog was offered for want of a ZIP code
    std::string drawnTitle_;     // the title line as the back buffer has it
};

} // namespace ui
