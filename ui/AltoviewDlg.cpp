#include "ui/AltoviewDlg.h"

#include "data/Autodial.h"
#include "data/ConnectionStatus.h"
#include "data/ProxySettings.h"
#include "data/ServerHosts.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/Trace.h"
#include "settings/Keys.h"
#include "settings/ProgramFolder.h"
#include "ui/Announcements.h"
#include "ui/MainWindowTips.h"
#include "ui/NoIEDlg.h"
#include "ui/WindowPlacement.h"
#include "ui/drawing/ScreenRegions.h"
#include "ui/skin/SkinLoader.h"
#include "update/ImageCleanup.h"

#include <cstdio>
#include <initializer_list>
#include <optional>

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
    connection_.reset();
    locations_.reset();
    notices_.reset();
    announcements_.reset();
    loadingAnimation.reset();
    face.reset();
    data::DetachAutodialStore();
    // Panes and objects go before the window they belong to.
    panes_.reset();
    upgrade_.reset();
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
    return exitTicks_ > 0;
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
    AddOwnTimers();
    settings::keys::kStart.Write(
        profile_, static_cast<int>(static_cast<uint32_t>(loop_.clock().wallSeconds())));
    screen = PlacementScreen(
        {desktop_.screen().workArea().width(), desktop_.screen().workArea().height()});
    LoadSettings();
    pagesPlace_.Changed(requestContext_.current().zipCode, requestContext_.current().stationId);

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
    if (!CreateDataObjects()) {
        Fail("No enough memory for this program");
        return false;
    }
    // A start that shows the window at once, with a place to show: the web panes wait for the
    // first live data.
    if (ShowsAtFirstTick() && !requestContext_.current().zipCode.empty())
        connection_->HoldWebPanesForLiveData();
    PassAddresses();
    DecodeFaceAhead();
    // At the screen's density: text and drawn parts as sharp as the screen shows them.
    backBuffer =
        desktop_.createCanvas({kWindowWidth, kWindowHeight}, desktop_.screen().pixelScale());
    if (!backBuffer || !CreateDrawing()) {
        Fail("No enough memory for drawing objects");
        return false;
    }
    platform::TraceStartPhase("drawing made");
    // From here on nothing can fail: the start-up timer runs while the rest is made, so that
    // its first tick does not wait its whole 10 ms after the face was composed.
    loop_.setTimer(id_, kTimerStartup, 10);
    CreateAnnouncements();
    locations_->RebuildJumpList(false);
    locations_->BuildContextMenu();

    settings::keys::kCheckInstance.Write(profile_, 1);
    surface->move(position);
    // A window shown at the first tick composes its face while that tick is awaited; the
    // tick then only brings the face up to date before it shows the window.
    if (ShowsAtFirstTick()) {
        face->Wake();
        navbars->Wake();
    }
    ComposeBackBuffer();
    platform::TraceStartPhase("window made");
    if (connection_->enabled()) {
        checkConnection->StartChecking();
        platform::TraceStartPhase("connection check asked");
    }
    SetTooltips();
    surface->setTooltipsEnabled(settings_.visualToolTip != 0);
    surface->hide();

    const std::string resources = settings::ProgramFolder() + "/res";
    trayIcons = std::make_unique<tray::ResourceIconLibrary>(desktop_.images(), resources);
    if (const tray::TrayImagePtr icon = trayIcons->icon(tray::kIconProgram))
        SetWindowIcon(*icon);
    // A start that shows the window at once adds the tray icon right after the window is shown.
    if (options_.startMode != 1 && !settings_.upgradedFromOlder)
        CreateTrayIcon();
    loop_.setTimer(id_, kTimerTrim, kFirstTrimMs);
    return true;
}

bool CAltoviewDlg::ShowsAtFirstTick() const {
    StartInputs in;
    in.startMode = options_.startMode;
    in.upgradedFromOlder = settings_.upgradedFromOlder != 0;
    return StartupDecision::ShowsAtOnce(in);
}

// A window that shows at the first tick of the start-up timer then needs its background and
// its mask: the decoder starts on them now, on other threads, while the rest of the window is
// made.
void CAltoviewDlg::DecodeFaceAhead() {
    if (!ShowsAtFirstTick())
        return;
    skin::DecodeBackgroundAhead(desktop_.images(), designData->record());
    skin::DecodeMaskAhead(desktop_.images(), designData->record());
}

void CAltoviewDlg::CreateTrayIcon() {
    notices_->CreateTrayIcon(*trayIcons, static_cast<platform::Color>(settings_.trayColor),
                             connection_->trayTip());
}

void CAltoviewDlg::LoadSettings() {
    settings_ = settings::LoadMainWindowSettings(profile_);
    const std::string clientNumber = settings::ApplyMainWindowSettings(
        profile_, settings_, options_.programPath, options_.install.allUsersInstall);
    requestContext_.SetClientNumber(clientNumber);
    requestContext_.SetUnits(settings_.units);
    requestContext_.SetPlace(settings_.zipCode, settings_.stationId);
    requestContext_.SetLevel(settings_.levelNumber);
    data::SetAutodialAllowed(settings_.enableAutoDial != 0);
    data::SetAutodialActive(data::DetectAutodial(profile_.registry()) != 0);
    data::LoadProxySettings(profile_);
    if (Notifier())
        Notifier()->SetTrayColor(static_cast<platform::Color>(settings_.trayColor));
    if (surface)
        surface->setTooltipsEnabled(settings_.visualToolTip != 0);
    position = ClampStoredPosition({settings_.x, settings_.y}, screen);
    // Pulled onto a stand-in screen (no display), the position would be lost for the real one.
    if (desktop_.screen().visibleToUser()) {
        settings::keys::kWindowX.Write(profile_, position.x);
        settings::keys::kWindowY.Write(profile_, position.y);
    }
}

bool CAltoviewDlg::CreatePanes() {
    PanesPart::Host host{loop_, id_};
    host.makePane = [this](const platform::Rect& rect) {
        return desktop_.createBrowserPane(*surface, rect);
    };
    host.gate = [this] { return NavigationPumpGate(); };
    host.bottomPage = [this] { return BottomPage(); };
    panes_ = std::make_unique<PanesPart>(std::move(host));
    PageActionHost& pageHost = *this;
    pageActions = std::make_unique<PageActionRunner>(pageHost);
    if (!panes_->Create(*pageActions, pageHost))
        return false;
    AddPart(*panes_);
    return true;
}

void CAltoviewDlg::AddPart(FeaturePart& part) {
    if (!router_.add(part))
        std::fprintf(stderr, "Nimbolt: a part of the window takes a message another one takes\n");
}

bool CAltoviewDlg::CreateDataObjects() {
    commandData = std::make_unique<data::CCommandData>(loop_, id_, profile_);
    weatherData = std::make_unique<data::CWeatherDataLogger>(loop_, id_, profile_);
    forecastData = std::make_unique<data::CForecastData>(loop_, id_, profile_);
    designData =
        std::make_unique<data::CDesignData>(loop_, id_, profile_, options_.install.downloadId);
    warningData = std::make_unique<data::CWarningData>(loop_, id_, profile_);
    checkConnection = std::make_unique<data::CCheckConnection>(loop_, id_);
    for (data::CBoltData* object : std::initializer_list<data::CBoltData*>{
             commandData.get(), weatherData.get(), forecastData.get(), designData.get(),
             warningData.get(), checkConnection.get()})
        requestContext_.Attach(*object);
    designData->levelChanged = [this](int level) { requestContext_.SetLevel(level); };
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
    NoticesPart::Host notices{loop_,        profile_,     desktop_,     *this,
                              *weatherData, *warningData, *forecastData};
    notices.selectTab = [this](const std::string& name) { SelectTab(name); };
    notices.openCustomAlertPage = [this] { OpenCustomAlertPage(); };
    notices_ = std::make_unique<NoticesPart>(std::move(notices));
    AddPart(*notices_);
    addExitWaitSource([this] { return reachabilityCheck_ && !reachabilityCheck_->finished(); });
    upgrade_ = std::make_unique<UpgradePart>(loop_, id_, profile_, desktop_, dialogs_, options_,
                                             *designData, static_cast<UpgradeHost&>(*this));
    addExitWaitSource([this] { return upgrade_->DownloadsRunning(); });
    serial_ =
        std::make_unique<SerialPart>(profile_, loop_, *weatherData, [this] { return trayIcon(); });
    AddPart(*upgrade_);
    LocationsPart::Host places{loop_, id_, profile_, desktop_, *designData};
    places.windowVisible = [this] { return IsWindowVisible(); };
    places.openExternal = [this](const std::string& url) { OpenExternal(url); };
    places.notifier = [this] { return Notifier(); };
    places.request = [this] { return requestContext_.current(); };
    places.trayShown = [this] { return trayIcon() && trayIcon()->available(); };
    locations_ = std::make_unique<LocationsPart>(std::move(places));
    connection_ = std::make_unique<ConnectionPart>(
        loop_, id_, profile_, desktop_, settings_,
        ConnectionPart::DataObjects{*commandData, *checkConnection, *weatherData, *forecastData,
                                    *warningData, *designData},
        static_cast<ConnectionHost&>(*this));
    AddPart(*connection_);
    return true;
}

void CAltoviewDlg::RunExitSequence() {
    if (exitTicks_ > 0)
        return; // already on its way out
    exitTicks_ = 1;
    LandStartWrites();
    if (options_.onExitBegins)
        options_.onExitBegins();
    // A dialog still open would keep its own loop, and so the program, running.
    desktop_.closeModalDialogs();
    connection_->Disable();
    if (weatherData)
        loop_.killTimer(weatherData->hwnd(), data::kTimerLiveRefresh);
    if (designData)
        loop_.killTimer(designData->hwnd(), data::kTimerDesignRefresh);
    if (Notifier())
        Notifier()->RemoveIcon();
    loop_.setTimer(id_, kTimerExit, kExitTickMs);
    if (surface) {
        surface->minimise();
        surface->hide();
    }
    for (const PaneId which : {PaneId::Centre, PaneId::Bottom})
        if (platform::BrowserPane* pane = panes_ ? panes_->pane(which) : nullptr)
            pane->stop();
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
    ++exitTicks_;
    if (exitTicks_ > kMaxExitTicks || exitHurried_ || !fetchThreadsRunning()) {
        loop_.killTimer(id_, kTimerExit);
        platform::Trace("main window: exit after " + std::to_string(exitTicks_) + " ticks");
        desktop_.closeModalDialogs(); // a loop still open inside would outlive the window's
        loop_.endModal(modal_, 1);
    }
}

} // namespace ui
