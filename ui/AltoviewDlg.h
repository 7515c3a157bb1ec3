#pragma once

#include "data/CheckConnection.h"
#include "data/CommandData.h"
#include "data/DesignData.h"
#include "data/ForecastData.h"
#include "data/SerialLink.h"
#include "data/TargetAgent.h"
#include "data/WarningData.h"
#include "data/WeatherDataLogger.h"
#include "platform/Desktop.h"
#include "platform/EventLoop.h"
#include "platform/Sound.h"
#include "settings/MainWindowSettings.h"
#include "settings/Profile.h"
#include "ui/ConnectionMonitor.h"
#include "ui/CurrentReadingKeeper.h"
#include "ui/DialogLauncher.h"
#include "ui/HandOverMessages.h"
#include "ui/LiveFreshness.h"
#include "ui/LoadingAnimation.h"
#include "ui/Locations.h"
#include "ui/NoticeSources.h"
#include "ui/PageActionRunner.h"
#include "ui/PageOrigins.h"
#include "ui/PaneQueue.h"
#include "ui/PlaceOfPages.h"
#include "ui/StartupDecision.h"
#include "ui/drawing/WindowFace.h"
#include "ui/skin/SkinPicture.h"
#include "ui/tabs/NavigationBars.h"
#include "ui/tray/IconLibrary.h"
#include "ui/tray/TrayNotifier.h"
#include "ui/tray/TrayOwner.h"
#include "update/Upgrader.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Announcements;

// Commands.
constexpr uint32_t kCmdExitProgram = 8005;
constexpr uint32_t kCmdMinimise = 32783;
constexpr uint32_t kCmdClose = 8010;
constexpr uint32_t kCmdChangeLocation = 8002;
constexpr uint32_t kCmdChangeLocationAlt = 1002;
constexpr uint32_t kCmdHelp = 8013;
constexpr uint32_t kCmdHelpKey = 57670;
constexpr uint32_t kCmdDisable = 8003;
constexpr uint32_t kCmdEnable = 8004;
constexpr uint32_t kCmdAbout = 7001;
constexpr uint32_t kCmdUpgrade = 7002;

// Private messages the main window handles besides those its objects declare beside themselves
// (the data objects' notices in data/*.h, the tray's in ui/tray/TrayNotifier.h, the drawing's
// region repaint in ui/drawing/ScreenRegions.h).
constexpr uint32_t kMsgTrayCallback = 32868; // lParam tray::kTrayContextMenu opens the menu
constexpr uint32_t kMsgRedrawData = 32871;
constexpr uint32_t kMsgLoadingAnimation = 32901;
constexpr uint32_t kMsgPreferencesClosed = 32902;
constexpr uint32_t kMsgShowFullDisplay = 33001;
constexpr uint32_t kMsgAlternateDesign = 32905;
constexpr uint32_t kMsgSelectHelp = 32908;
// The start phase's last reachability check ended on its worker; wParam 1: the site answered.
constexpr uint32_t kMsgReachabilityChecked = 33010;
constexpr uint32_t kMsgAnnouncementText = 32910;
constexpr uint32_t kMsgOpenInCentre = 32916;
// The warnings changed, as data::kMsgWarningsArrived, but answered -1.
constexpr uint32_t kMsgWarningsChangedAlt = 32886;
constexpr uint32_t kMsgPopupClosed = 32897;
constexpr uint32_t kMsgPopupDeleted = 32898;

// Version texts compared as texts ("6.07" < "6.1" < "7.0"), letters without regard to case.
bool TextBelowIgnoringCase(const std::string& a, const std::string& b);

// Timers.
constexpr uint32_t kTimerStartup = 208;
constexpr uint32_t kTimerTrim = 236;
constexpr int64_t kFirstTrimMs = 60000;
constexpr int64_t kTrimPeriodMs = 600000;
constexpr uint32_t kTimerMinute = 203;
constexpr uint32_t kTimerBottomRefresh = 214;
constexpr uint32_t kTimerBottomAfterWeatherWindow = 235;
constexpr uint32_t kTimerAlternateDesign = 219;
constexpr uint32_t kTimerDeferred = 234;
constexpr uint32_t kTimerLiveOverdue = 237;
// A start that shows the window holds the web panes back until the first live data are shown,
// this long at most.
constexpr uint32_t kTimerPanesHeld = 238;
constexpr int64_t kPanesHeldMs = 1000;
constexpr uint32_t kTimerExit = 9999;
constexpr int64_t kExitTickMs = 3000;
// The end of the session (a termination signal): the exit ends at its first tick, this soon.
constexpr int64_t kHurriedExitTickMs = 1000;
constexpr int kMaxExitTicks = 10;
constexpr intptr_t kEndSessionCloseApp = 1;

// Deferred actions run by timer 234.
enum class DeferredAction {
    None = 0,
    WebPopup = 1,
    UpgradeOffer = 4,
    Preferences = 6,
    Locations = 7,
    Announcement = 8
};

// What the program gives the main window besides its loop, store, desktop and dialogs.
struct WindowOptions {
    std::function<void()> oldInstallCleanup; // the clean-up of an older installation
    std::function<void()> onExitBegins;      // told once, when the exit sequence starts
    // Where an upgrade puts the files it downloads ("nimbolt-update" in the user's data folder
    // when empty; not the picture cache, whose clean-up would reach into it).
    std::string updateFolder;
    // Starts the user's web browser on an address (xdg-open when empty).
    std::function<bool(const std::string&)> openInBrowser;
    // Lands the settings written while the window was made (told once, at the end of the first
    // tick of the start-up timer, or when the start phase or the program ends before it): their
    // wait for the disk comes after the window is shown.
    std::function<void()> landStartWrites;
};

// The main window. Owns the program's objects and runs the program's only message loop.
class CAltoviewDlg : public platform::MessageTarget,
                     public tray::TrayOwner,
                     private platform::SurfaceListener {
public:
    static constexpr platform::Rect kCentrePaneRect{154, 125, 767, 447};
    static constexpr platform::Rect kBottomPaneRect{50, 465, 777, 554};
    static constexpr platform::Rect kWeatherWindowRect{468, 148, 768, 448};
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
    bool exiting() const;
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
    void Enable();
    void Disable();
    void ReloadAndRestart();
    void PassAddresses();

    // Pages for the panes, started one per pump tick.
    void QueueCentre(const std::string& url);
    void QueueBottom(const std::string& url);
    void QueueWeatherWindow(const std::string& url);
    std::string LocalPage(const std::string& name) const;

    // Locations, the launcher's list and the context menu.
    void SetAppModelID();
    // Reloads the recent locations and writes the launcher's list; after a change of the list
    // also rebuilds the context menu.
    void RebuildJumpList(bool afterChange);
    void RememberLocation(const std::string& place);
    // "_BOLT_ACTION_ENTER_ZIP_=12345": a five-character ZIP code with no station.
    void EnterZip(const std::string& action);
    void SetLocationAndOpenDialog(const std::string& zip, const std::string& stationId);
    void BuildContextMenu();
    void TrackContextMenu(platform::Point at);
    // The close prompt (unless turned off) and, once ever, the minimise balloon.
    void ShowClosePrompt();
    // The install wizard of the design ("InsWiz"); refused while another dialog is open.
    void OpenInstallWizard();

    // Rewrites every address the window sends or opens (keyword markers and placeholders).
    data::CTargetAgent& TargetAgent();

    // What the user sees of the window's state: the tab shown ("_TAB_LIVE_", ...), whether one
    // of the program's dialogs is open, and the last thing the user did with the window (what
    // an announcement's trigger is compared with: 0 a hot area, 1 minimised, 11 a press on the
    // background, -1 nothing yet).
    const std::string& activeTabName() const { return activeTab; }
    bool modalDialogOpen() const { return modalOpen; }
    int lastUserAction() const { return lastAction; }
    // The live observation as the window shows it (its readings, the place in its title).
    const data::Observation& shownObservation() const { return weatherData->observation(); }

private:
    friend class PageActionRunner;
    friend class tabs::NavigationBars;
    friend class PaneListener;

    bool OnInitDialog();
    void CreateTrayIcon(); // once
    void LoadSettings();
    bool CreatePanes();
    bool CreateDataObjects();
    void DecodeFaceAhead();
    // Lands the settings written while the window was made, once: at the end of the first tick
    // of the start-up timer, or when the start phase or the program ends before it.
    void LandStartWrites();
    // A start that shows the window at the first tick of the start-up timer (a user's start).
    bool ShowsAtFirstTick() const;
    std::unique_ptr<platform::BrowserPane> MakePane(const platform::Rect& rect);
    void Fail(const std::string& first);
    void NoWebEngine();

    void OnCommand(uint32_t command);
    // Custom links (6000..6009) and recent locations (6020 + n); false for other commands.
    bool OnMenuCommand(uint32_t command);
    void OnTimer(uint32_t timerId);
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
    void OnConnectionStatus();
    void OnDirectoryArrived();
    void GoOfflineAll(); // the live, forecast and warnings objects
    void OnLocationChange();
    void OpenLocationDialog();
    void OnLiveData();
    void HoldWebPanesForLiveData();
    void ReleaseWebPanes();
    // The live data shown stop being live (a failed exchange, a lost connection, nothing new
    // for the refresh period and a margin): the live mark goes and the tray tip says since
    // when. Live data arriving put both back.
    void ShowLiveDataStale();
    bool ShowLiveDataFresh(); // true when the data are live (they carry readings)
    static std::string NoReadingsTip(const data::Observation& observation);
    // Timer 237, armed with each live data for when the next are overdue.
    void ArmLiveOverdueTimer();
    void OnLiveOverdueTimer();
    // The connection check's failure pages: the centre failure page (the alert one on the
    // alert tab with warnings held), and the bottom strip's page when `bottom`. Once the
    // connection is back, RestoreConnectionPages shows the pages of the tab again.
    void ShowConnectionFailurePages(bool bottom);
    void RestoreConnectionPages();
    // A new observation to the display on the serial port ("Options", "SerialPort" + 1).
    void SendObservation();
    // The three forecast tiles take the forecast object's days.
    void FeedForecastTiles();
    void OnForecastArrived();
    // Step 5 of showing the full display: a flashing warning, a custom alert or a new forecast
    // is shown instead of a prompt. True when one was.
    bool ShowPendingNotice();
    // Whoever shows the alert tab, custom-alert page or forecast tab until the web panes do.
    void OpenCustomAlertPage();
    void OnDesignArrived();
    void StartAutomaticUpgrade(bool userAccepted = false);
    void CheckDesignVersion();
    void ShowUpgradeOffer();
    void OpenDownloadPage(); // a taken offer in a build that installs no update
    // How an upgrade the user asked for goes: a tray balloon (and the window's title).
    void TellUpgrade(const std::string& text);
    void ShowUpgradeProgress(int done, int total);
    void OnUpgradeGaveUp(); // message 32927: the upgrader goes
    void ReselectActiveTab();
    void ShowNewPlacePages();
    void RestartBottomRefresh();
    void WakeUp();
    void LeaveDormancy(); // dormant = 0, noted in the trace when it was set
    void SetTrayDisabled(const std::string& suffix);
    void StartTimerIfStopped(uint32_t timerId, int64_t periodMs);

    // The announcement popup (its own collaborator, ui/Announcements.h).
    void CreateAnnouncements();
    void UpdateAnnouncement();
    bool AnnouncementDue();
    void ShowAnnouncement(); // deferred action 8
    void DeleteAnnouncement();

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
    void MinimiseToTaskbar() override { surface->minimise(); }
    tray::WarningLook DesignWarningLook() const override;
    void BlinkAlertTab(bool on) override {
        if (navbars)
            navbars->HighlightAlertTab(on);
    }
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
    std::unique_ptr<tray::TrayNotifier> trayNotifier; // goes before the tray and the notices
    std::unique_ptr<platform::BrowserPane> centrePane;
    std::unique_ptr<platform::BrowserPane> bottomPane;
    std::unique_ptr<platform::BrowserPane> weatherWindowPane;
    std::unique_ptr<update::CUpgrader> upgrader; // while an automatic upgrade runs
    std::unique_ptr<tabs::NavigationBars> navbars;

    // State, and further owned objects.
    int realtimeEnabled = 1;
    int lastAction = -1;
    int prefsStartPage = 0;
    bool modalOpen = false;
    bool navbarsRebuilding = false; // tabs ignore the mouse while the bars reload
    platform::Point position{100, 100};
    std::string activeTab = "_TAB_LIVE_";
    bool userActive = false;
    std::unique_ptr<RecentLocations> recentLocations;
    std::vector<platform::JumpListCategory> jumpList;
    std::vector<platform::MenuItem> contextMenu;
    std::unique_ptr<platform::NoteDialog> closePrompt;
    std::unique_ptr<data::CCommandData> commandData;
    std::unique_ptr<skin::CSkinPicture> backgroundPicture;
    std::unique_ptr<skin::CSkinPicture> brandLogo;
    std::unique_ptr<skin::CSkinPicture> affiliateLogo;
    std::unique_ptr<platform::Tray> tray;
    std::unique_ptr<platform::Sound> sound;
    std::unique_ptr<tray::IconLibrary> trayIcons;
    std::unique_ptr<WarningNotices> warningNotices;
    std::unique_ptr<AlertNotices> alertNotices;
    std::unique_ptr<ForecastNotices> forecastNotices;
    std::unique_ptr<PageActionRunner> pageActions;
    std::unique_ptr<PaneListener> centreListener;
    std::unique_ptr<PaneListener> bottomListener;
    std::unique_ptr<PaneListener> weatherWindowListener;
    DeferredAction deferredAction = DeferredAction::None;
    bool directoryFetched = false;
    bool alternateDesignUrl = false;
    platform::Size screen{800, 600};
    std::string temperatureText = "0";
    std::string trayTip = "Live Nimbolt";
    std::string urlAfterDesign;
    bool placePagesDue_ = false; // the place changed: its pages come with the next design
    PlaceOfPages pagesPlace_;    // the place the design's pages were last asked for
    int popupState = -1;
    bool cleanupDone = false;

    platform::EventLoop& loop_;
    settings::Profile& profile_;
    platform::Desktop& desktop_;
    DialogLauncher* dialogs_;
    WindowOptions options_;
    platform::TargetHandle id_;
    std::unique_ptr<data::CSerialLink> serialLink_;   // made on first use
    std::unique_ptr<data::CTargetAgent> targetAgent_; // made on first use
    std::unique_ptr<Announcements> announcements_;
    platform::ModalRun modal_;
    settings::MainWindowSettings settings_;
    std::vector<FetchThreadSource> exitWaitSources_;
    platform::Worker reachabilityCheck_; // the start phase's last check, while it runs
    std::unique_ptr<PaneQueue> paneQueue_;
    StartupDecision startup_;
    ConnectionMonitor connection_;
    LiveFreshness liveFreshness_;
    // The store's record of the reading on show, for the status bars.
    CurrentReadingKeeper currentReading_{profile_};
    bool failurePagesShown_ = false;      // the check's failure pages are up
    bool bottomFailurePageShown_ = false; // the strip's as well (status -1 or -2)
    platform::Point lastMouse_{-1000, -1000};
    platform::Point pressPoint_;
    platform::Point pressWindow_;
    bool dragging_ = false;
    bool trayAdded_ = false;
    bool panesHeld_ = false; // the web panes wait for the first live data (kTimerPanesHeld)
    // The session ends (or a termination signal came): the exit does not wait for fetches.
    bool exitHurried_ = false;
    bool locationAsked_ = false; // the location dialog was offered for want of a ZIP code
    std::string drawnTitle_;     // the title line as the back buffer has it
};

} // namespace ui
