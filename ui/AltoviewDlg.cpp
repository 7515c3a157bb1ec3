#include "ui/AltoviewDlg.h"

#include "data/Autodial.h"
#include "data/ProxySettings.h"
#include "data/ServerHosts.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/Trace.h"
#include "settings/Keys.h"
#include "settings/ProcessValues.h"
#include "ui/Announcements.h"
#include "ui/MainWindowTips.h"
#include "ui/NoIEDlg.h"
#include "ui/WindowPlacement.h"
#include "ui/drawing/ScreenRegions.h"
#include "ui/skin/SkinLoader.h"
#include "update/ImageCleanup.h"

#include <cstdio>
#include <initializer_list>

namespace ui {

namespace {
constexpr const char* kCannotCreate = "Can not create required resources, exit now";
} // namespace

CAltoviewDlg::CAltoviewDlg(platform::EventLoop& loop, settings::Profile& profile,
                           platform::Desktop& desktop, DialogLauncher* dialogs,
                           WindowOptions options)
    : loop_(loop), profile_(profile), desktop_(desktop), dialogs_(dialogs),
      options_(std::move(options)) {}

CAltoviewDlg::~CAltoviewDlg() {
    closePrompt.reset();
    if (trayNotifier)
        trayNotifier->RemoveIcon();
    trayNotifier.reset();
    warningNotices.reset();
    alertNotices.reset();
    forecastNotices.reset();
    announcements_.reset();
    loadingAnimation.reset();
    face.reset();
    data::DetachAutodialStore();
    // Panes and objects go before the window they belong to.
    paneQueue_.reset();
    centrePane.reset();
    bottomPane.reset();
    weatherWindowPane.reset();
    upgrader.reset();
    checkConnection.reset();
    warningData.reset();
    designData.reset();
    forecastData.reset();
    weatherData.reset();
    commandData.reset();
    if (surface)
        surface->setListener(nullptr);
    id_.reset();
}

bool CAltoviewDlg::Create() {
    id_.add(loop_, this);
    if (!OnInitDialog()) {
        id_.reset();
        return false;
    }
    return true;
}

intptr_t CAltoviewDlg::RunModalLoop() {
    return loop_.runModal(modal_);
}

bool CAltoviewDlg::exiting() const {
    return settings::Process().exitTicks > 0;
}

void CAltoviewDlg::Fail(const std::string& first) {
    std::fprintf(stderr, "Nimbolt: %s\n", first.c_str());
    desktop_.messageBox().show(first, "Nimbolt", platform::MessageButtons::Ok,
                               platform::MessageIcon::Error);
    desktop_.messageBox().show(kCannotCreate, "Nimbolt", platform::MessageButtons::Ok,
                               platform::MessageIcon::Error);
}

// Without the web engine the program cannot show its pages: the user is told where to get it.
void CAltoviewDlg::NoWebEngine() {
    std::fprintf(stderr, "Nimbolt: the web panes could not be created.\n");
    CNoIEDlg(desktop_, data::Hosts().website, [this](const std::string& url) {
        platform::Trace("main window: open outside " + url);
        if (options_.openInBrowser)
            options_.openInBrowser(url);
        else
            platform::OpenInBrowser(url);
    }).DoModal();
    desktop_.messageBox().show(kCannotCreate, "Nimbolt", platform::MessageButtons::Ok,
                               platform::MessageIcon::Error);
}

bool CAltoviewDlg::OnInitDialog() {
    settings::keys::kStart.Write(
        profile_, static_cast<int>(static_cast<uint32_t>(loop_.clock().wallSeconds())));
    screen = PlacementScreen(
        {desktop_.screen().workArea().width(), desktop_.screen().workArea().height()});
    LoadSettings();
    pagesPlace_.Changed(settings::Process().zipCode, settings::Process().stationId);

    SetAppModelID(); // before the window exists, so that it announces the entry from the start
    surface = desktop_.createSurface({kWindowWidth, kWindowHeight});
    if (!surface) {
        Fail("The window could not be created.");
        return false;
    }
    if (!CreatePanes()) {
        NoWebEngine();
        return false;
    }
    surface->setListener(this);
    surface->setTitle("Nimbolt");
    HoldWebPanesForLiveData();
    if (!CreateDataObjects()) {
        Fail("No enough memory for this program");
        return false;
    }
    PassAddresses();
    DecodeFaceAhead();
    // At the screen's density: text and drawn parts as sharp as the screen shows them.
    backBuffer =
        desktop_.createCanvas({kWindowWidth, kWindowHeight}, desktop_.screen().pixelScale());
    if (!backBuffer || !CreateDrawing()) {
        Fail("No enough memory for drawing objects");
        return false;
    }
    CreateAnnouncements();
    RebuildJumpList(false);
    BuildContextMenu();

    settings::keys::kCheckInstance.Write(profile_, 1);
    surface->move(position);
    loop_.setTimer(id_, kTimerStartup, 10);
    // A window shown at the first tick composes its face while that tick is awaited; the
    // tick then only brings the face up to date before it shows the window.
    if (ShowsAtFirstTick()) {
        face->Wake();
        navbars->Wake();
    }
    ComposeBackBuffer();
    platform::TraceStartPhase("window made");
    if (realtimeEnabled) {
        checkConnection->StartChecking();
        platform::TraceStartPhase("connection check asked");
    }
    SetTooltips();
    surface->setTooltipsEnabled(settings_.visualToolTip != 0);
    surface->hide();

    const std::string resources = settings::Process().programDir + "/res";
    trayIcons = std::make_unique<tray::ResourceIconLibrary>(desktop_.images(), resources);
    if (const tray::TrayImagePtr icon = trayIcons->icon(tray::kIconProgram))
        SetWindowIcon(*icon);
    // A start that shows the window at once adds the tray icon right after the window is shown.
    const settings::ProcessValues& process = settings::Process();
    if (process.startMode != 1 && !process.upgradedFromOlder)
        CreateTrayIcon();
    loop_.setTimer(id_, kTimerTrim, kFirstTrimMs);
    return true;
}

bool CAltoviewDlg::ShowsAtFirstTick() const {
    const settings::ProcessValues& process = settings::Process();
    StartInputs in;
    in.startMode = process.startMode;
    in.upgradedFromOlder = process.upgradedFromOlder != 0;
    return StartupDecision::ShowsAtOnce(in);
}

// A window that shows at the first tick of the start-up timer then needs its background and
// its mask: the decoder starts on them now, on other threads, while the rest of the window is
// made.
void CAltoviewDlg::DecodeFaceAhead() {
    if (!ShowsAtFirstTick())
        return;
    skin::DecodeBackgroundAhead(desktop_.images(), *designData);
    skin::DecodeMaskAhead(desktop_.images(), *designData);
}

void CAltoviewDlg::CreateTrayIcon() {
    if (trayAdded_)
        return;
    trayAdded_ = true;
    tray = desktop_.createTray();
    if (!tray)
        return;
    if (!sound)
        sound = desktop_.createSound(settings::Process().programDir + "/res");
    trayNotifier = std::make_unique<tray::TrayNotifier>(loop_, profile_, desktop_, *tray, *this,
                                                        *sound, *trayIcons);
    trayNotifier->SetTrayColor(static_cast<platform::Color>(settings_.trayColor));
    trayNotifier->SetLargeFonts(desktop_.screen().dpi() > 96);
    trayNotifier->SetSources(warningNotices.get(), alertNotices.get(), forecastNotices.get());
    trayNotifier->AddIcon(trayTip);
    // A user start shows the window before the icon: what arrived meanwhile is told now, not
    // one refresh period later.
    if (warningData && warningData->hasData())
        trayNotifier->WarningsChanged();
    if (forecastData && forecastData->hasData())
        trayNotifier->ForecastChanged();
}

void CAltoviewDlg::LoadSettings() {
    settings_ = settings::LoadMainWindowSettings(profile_);
    settings::ApplyMainWindowSettings(profile_, settings_);
    data::allowAutodial = settings_.enableAutoDial;
    data::autodialActive = data::DetectAutodial(profile_.registry());
    data::LoadProxySettings(profile_);
    if (trayNotifier)
        trayNotifier->SetTrayColor(static_cast<platform::Color>(settings_.trayColor));
    if (surface)
        surface->setTooltipsEnabled(settings_.visualToolTip != 0);
    position = ClampStoredPosition({settings_.x, settings_.y}, screen);
    // Pulled onto a stand-in screen (no display), the position would be lost for the real one.
    if (desktop_.screen().visibleToUser()) {
        settings::keys::kWindowX.Write(profile_, position.x);
        settings::keys::kWindowY.Write(profile_, position.y);
    }
}

std::unique_ptr<platform::BrowserPane> CAltoviewDlg::MakePane(const platform::Rect& rect) {
    return desktop_.createBrowserPane(*surface, rect);
}

bool CAltoviewDlg::CreatePanes() {
    centrePane = MakePane({kCentrePaneRect.left, kCentrePaneRect.top, kCentrePaneRect.left,
                           kCentrePaneRect.top}); // sized to nothing until a page opens
    bottomPane = MakePane(kBottomPaneRect);
    weatherWindowPane = MakePane(kWeatherWindowRect);
    if (!centrePane || !bottomPane || !weatherWindowPane)
        return false;
    pageActions = std::make_unique<PageActionRunner>(*this);
    using Pane = PaneListener::Pane;
    centreListener = std::make_unique<PaneListener>(*pageActions, *this, Pane::Centre);
    bottomListener = std::make_unique<PaneListener>(*pageActions, *this, Pane::Bottom);
    weatherWindowListener =
        std::make_unique<PaneListener>(*pageActions, *this, Pane::WeatherWindow);
    centrePane->setListener(centreListener.get());
    bottomPane->setListener(bottomListener.get());
    weatherWindowPane->setListener(weatherWindowListener.get());
    paneQueue_ = std::make_unique<PaneQueue>(
        loop_, id_, centrePane, bottomPane, weatherWindowPane, kCentrePaneRect,
        [this] { return NavigationPumpGate(); },
        [this] {
            auto pane = MakePane(kBottomPaneRect);
            if (pane)
                pane->setListener(bottomListener.get());
            return pane;
        });
    return true;
}

bool CAltoviewDlg::CreateDataObjects() {
    commandData = std::make_unique<data::CCommandData>(loop_, id_, profile_);
    weatherData = std::make_unique<data::CWeatherDataLogger>(loop_, id_, profile_);
    forecastData = std::make_unique<data::CForecastData>(loop_, id_, profile_);
    designData = std::make_unique<data::CDesignData>(loop_, id_, profile_);
    warningData = std::make_unique<data::CWarningData>(loop_, id_, profile_);
    checkConnection = std::make_unique<data::CCheckConnection>(loop_, id_);
    if (!commandData->CreateDataWindow() || !weatherData->CreateDataWindow() ||
        !forecastData->CreateDataWindow() || !designData->CreateDataWindow() ||
        !warningData->CreateDataWindow() || !checkConnection->CreateDataWindow())
        return false;
    designData->LoadFromSettings();
    designData->substituteKeywords = [this](std::string& text) {
        TargetAgent().SubstituteKeywords(text);
    };
    // The forecast and the warnings poll on their own timers, in the tray too.
    forecastData->StartRefreshTimer();
    warningData->StartRefreshTimer();
    for (data::CBoltData* object : std::initializer_list<data::CBoltData*>{
             commandData.get(), weatherData.get(), forecastData.get(), designData.get(),
             warningData.get(), checkConnection.get()})
        addExitWaitSource([object] { return object->WorkersRunning(); });
    warningNotices = std::make_unique<WarningNotices>(*warningData);
    alertNotices = std::make_unique<AlertNotices>(*weatherData, loop_.clock());
    forecastNotices = std::make_unique<ForecastNotices>(*forecastData);
    addExitWaitSource([this] { return reachabilityCheck_ && !reachabilityCheck_->finished(); });
    addExitWaitSource([this] {
        return upgrader && upgrader->downloader() && upgrader->downloader()->WorkersRunning();
    });
    return true;
}

intptr_t CAltoviewDlg::handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (msg != platform::kMsgTimer)
        platform::Trace("main window: message " + std::to_string(msg) + " " +
                        std::to_string(wParam) + " " + std::to_string(lParam));
    switch (msg) {
    case platform::kMsgCommand:
        OnCommand(static_cast<uint32_t>(wParam & 0xFFFF));
        return 0;
    case platform::kMsgTimer:
        OnTimer(static_cast<uint32_t>(wParam));
        return 0;
    case platform::kMsgEndSession:
        if (lParam == kEndSessionCloseApp) {
            exitHurried_ = true;
            RunExitSequence();
            // An exit already on its way (waiting for fetches) ends soon as well.
            if (loop_.hasTimer(id_, kTimerExit))
                loop_.setTimer(id_, kTimerExit, kHurriedExitTickMs);
        }
        return 0;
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
    case kMsgLocationChange:
        OnLocationChange();
        return 0;
    case kMsgOpenLocationDialog:
        ArmDeferredAction(DeferredAction::Locations);
        return 0;
    case kMsgOpenPreferences:
        prefsStartPage = 0;
        ArmDeferredAction(DeferredAction::Preferences);
        return 0;
    case update::kMsgForcedUpgrade:
        StartAutomaticUpgrade();
        return 0;
    case update::kMsgGiveUp:
        OnUpgradeGaveUp();
        return 0;
    case kMsgExitProgram:
    case update::kMsgUpgradeExit:
    case 32907:
    case 33000:
        RunExitSequence();
        return 0;
    case kMsgShowFullDisplay:
        ShowFullDisplay(true);
        return 0;
    case kMsgTrayCallback:
        if (trayNotifier)
            trayNotifier->OnTrayCallback(lParam);
        return 0;
    case drawing::kMsgRepaintRegion:
        if (!face || !face->asleep()) // a hidden window has nothing to show
            drawing::CopyScreenRegion(*surface, *backBuffer, static_cast<int>(wParam));
        return 0;
    case kMsgAnnouncementText:
        // The popup sends no text: the stored skin code stays.
        if (lParam) {
            profile_.WriteProfileStringEncoded("Reg", "A1", reinterpret_cast<const char*>(lParam));
            profile_.WriteProfileStringEncoded("Reg", "A2",
                                               std::to_string(loop_.clock().wallSeconds()));
        }
        PassAddresses();
        designData->FetchNow();
        return 0;
    case kMsgAlternateDesign:
        alternateDesignUrl = true;
        if (wParam && lParam)
            urlAfterDesign = reinterpret_cast<const char*>(lParam);
        directoryFetched = false;
        commandData->FetchNow();
        return 0;
    case kMsgLoadingAnimation: {
        const int status = settings::Process().connectionStatus;
        if (wParam == 0)
            loadingAnimation->Stop();
        else if (status != data::kStatusUnknown && status != -2)
            loadingAnimation->Play();
        return 0;
    }
    case data::kMsgForecastArrived:
        OnForecastArrived();
        return 0;
    case data::kMsgWarningsArrived:
    case kMsgWarningsChangedAlt:
        if (trayNotifier)
            trayNotifier->WarningsChanged();
        return msg == kMsgWarningsChangedAlt ? -1 : 0;
    case kMsgPreferencesClosed:
        weatherData->alerts().LoadAlertSettings();
        if (trayNotifier)
            trayNotifier->RestartSoundAccounting();
        return 0;
    case kMsgPopupClosed:
        popupState = -1;
        return 0;
    case kMsgPopupDeleted:
        DeleteAnnouncement();
        popupState = -1;
        return 0;
    case data::kMsgDesignReady:
        OnDesignArrived();
        return 0;
    case kMsgOpenInCentre:
        if (lParam)
            QueueCentre(reinterpret_cast<const char*>(lParam));
        return 0;
    case kMsgRedrawData:
        face->RepaintData(true);
        return -1;
    case kMsgSelectHelp:
        SelectTab("_TAB_HELP_");
        return 0;
    case kMsgReachabilityChecked:
        OnReachabilityChecked(wParam != 0);
        return 0;
    case 32882:
    case 32884:
        return -1;
    case 32894:
    case 32912:
        return 0;
    case 32911:
        return 1;
    default:
        return 0;
    }
}

void CAltoviewDlg::OnCommand(uint32_t command) {
    switch (command) {
    case kCmdShowFullDisplay:
        ShowFullDisplay(true);
        break;
    case kCmdMinimise:
        Minimise();
        break;
    case kCmdClose:
        CloseToTray();
        break;
    case kCmdExitProgram:
        RunExitSequence();
        break;
    case kCmdChangeLocation:
    case kCmdChangeLocationAlt:
        ArmDeferredAction(DeferredAction::Locations);
        break;
    case kCmdHelp:
    case kCmdHelpKey:
        SelectTab("_TAB_HELP_");
        break;
    case kCmdDisable:
        Disable();
        break;
    case kCmdEnable:
        if (!exiting())
            Enable();
        break;
    case kCmdAbout:
        prefsStartPage = 5;
        ArmDeferredAction(DeferredAction::Preferences);
        break;
    case kCmdUpgrade:
        ArmDeferredAction(DeferredAction::UpgradeOffer);
        break;
    default:
        OnMenuCommand(command); // Enter and Escape (1, 2) are swallowed: the window never ends
        break;
    }
}

void CAltoviewDlg::RunExitSequence() {
    settings::ProcessValues& process = settings::Process();
    if (process.exitTicks > 0)
        return; // already on its way out
    process.exitTicks = 1;
    LandStartWrites();
    if (options_.onExitBegins)
        options_.onExitBegins();
    // A dialog still open would keep its own loop, and so the program, running.
    desktop_.closeModalDialogs();
    Disable();
    if (weatherData)
        loop_.killTimer(weatherData->hwnd(), data::kTimerLiveRefresh);
    if (designData)
        loop_.killTimer(designData->hwnd(), data::kTimerDesignRefresh);
    if (trayNotifier)
        trayNotifier->RemoveIcon();
    loop_.setTimer(id_, kTimerExit, kExitTickMs);
    if (surface) {
        surface->minimise();
        surface->hide();
    }
    if (centrePane)
        centrePane->stop();
    if (bottomPane)
        bottomPane->stop();
    update::CleanUpCachedImages(loop_.clock().wallSeconds());
    settings::keys::kCheckInstance.Write(profile_, 0);
}

bool CAltoviewDlg::fetchThreadsRunning() const {
    for (const auto& source : exitWaitSources_)
        if (source())
            return true;
    return false;
}

void CAltoviewDlg::OnExitTick() {
    settings::ProcessValues& process = settings::Process();
    ++process.exitTicks;
    if (process.exitTicks > kMaxExitTicks || exitHurried_ || !fetchThreadsRunning()) {
        loop_.killTimer(id_, kTimerExit);
        platform::Trace("main window: exit after " + std::to_string(process.exitTicks) + " ticks");
        desktop_.closeModalDialogs(); // a loop still open inside would outlive the window's
        loop_.endModal(modal_, 1);
    }
}

} // namespace ui
