// Showing, minimising and closing the main window; mouse and tray events; drawing.
#include "data/ConnectionStatus.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/Trace.h"
#include "settings/Keys.h"
#include "ui/AltoviewDlg.h"
#include "ui/MainWindowTips.h"
#include "ui/WindowPlacement.h"
#include "ui/drawing/HotAreas.h"
#include "ui/skin/SkinLoader.h"

#include <cctype>
#include <cstdio>
#include <malloc.h>

namespace ui {

using platform::Point;

void CAltoviewDlg::ShowFullDisplay(bool promptsAllowed) {
    screen = PlacementScreen(
        {desktop_.screen().workArea().width(), desktop_.screen().workArea().height()});
    position = KeepReachable(position, screen);
    lastAction = 0;
    locations_->DismissClosePrompt();

    face->Wake();
    navbars->Wake();
    ComposeBackBuffer();
    surface->resize({kWindowWidth, kWindowHeight});
    surface->move(position);
    panes_->weatherWindow().setGeometry(kWeatherWindowRect);
    surface->show();
    PresentAll();
    ApplyRegion(false);
    platform::TraceStartPhase("window shown");
    loadingAnimation->WindowShown();

    requestContext_.SetFullDisplayActive(true);
    LeaveDormancy();
    ArmNavigationPump();
    RestartBottomRefresh();
    connection_->Enable();
    if (data::ConnectionStatus() == 0) {
        weatherData->ApplyRefreshMode();
        weatherData->Fetch();
        connection_->DataOnline();
    }
    QueueBottom(BottomPage());
    settings::keys::kFullDisplayShows.Increase(profile_);
    settings::keys::kFullDisplayShowsSince.Increase(profile_);
    platform::Trace("main window: full display shown");
    if (startup_.over() && promptsAllowed) {
        if (notices_->ShowPendingNotice())
            return;
        // A due announcement comes first; otherwise a waiting upgrade offer takes a chance.
        if (AnnouncementDue())
            ArmDeferredAction(DeferredAction::Announcement);
        else if (update::TakeOfferChance(profile_))
            ArmDeferredAction(DeferredAction::UpgradeOffer);
    }
    // A first start knows no place yet: without one the window could only wait. Ask once.
    if (!locationAsked_ && requestContext_.current().zipCode.empty()) {
        locationAsked_ = true;
        ArmDeferredAction(DeferredAction::Locations);
    }
}

void CAltoviewDlg::Minimise() {
    lastAction = 1;
    requestContext_.SetFullDisplayActive(false);
    ArmNavigationPump();
    surface->minimise();
    connection_->CheckIfEnabled();
    weatherData->ApplyRefreshMode();
    weatherData->Fetch();
    panes_->bottom().stop();
    panes_->weatherWindow().stop();
    if (AnnouncementDue())
        ArmDeferredAction(DeferredAction::Announcement);
    panes_->bottom().navigate(LocalPage("bot_default.html"), 0);
    panes_->weatherWindow().navigate(LocalPage("WxWindow_Failed.html"), 0);
}

void CAltoviewDlg::CloseToTray() {
    Minimise();
    locations_->ShowClosePrompt();
    requestContext_.SetFullDisplayActive(false);
    lastAction = 1;
    SelectTab("_TAB_LIVE_");
    // Without a tray the window is the only way back to the program: keep it minimised.
    if (settings_.taskbarOption != 0 && trayIcon() && trayIcon()->available()) {
        surface->hide();
        face->Sleep();
        navbars->Sleep();
        malloc_trim(0);
    }
}

bool CAltoviewDlg::CreateDrawing() {
    backgroundPicture = std::make_unique<skin::CSkinPicture>(desktop_.images());
    brandLogo = std::make_unique<skin::CSkinPicture>(desktop_.images());
    affiliateLogo = std::make_unique<skin::CSkinPicture>(desktop_.images());
    backgroundPicture->rect = {0, 0, kWindowWidth, kWindowHeight};
    face = std::make_unique<drawing::CWindowFace>(loop_, id_, desktop_.images());
    if (!face->Create())
        return false;
    face->backBuffer = backBuffer.get();
    face->surface = surface.get();
    face->observation = &weatherData->observation();
    face->screenPositions = &weatherData->screenPositions();
    face->samples = &weatherData->samples();
    face->design = &designData->record();
    face->brandLogo = brandLogo.get();
    face->affiliateLogo = affiliateLogo.get();
    face->background = backgroundPicture.get();
    requestContext_.Attach([this](const data::RequestContext& context) {
        if (face)
            face->SetRequestContext(context);
    });
    // The window starts hidden: its back buffer and background wait until it is first shown.
    face->Sleep();
    skin::ReloadLogos(*brandLogo, *affiliateLogo, designData->record(), face->drawTarget());
    FeedForecastTiles();
    face->RepaintData(false);
    tabs::TabHost& tabHost = *this;
    navbars = std::make_unique<tabs::NavigationBars>(tabHost, *designData, desktop_.images());
    // As the face: nothing to draw before the window is shown, unless it shows at the first
    // tick (decoding the bars twice took the window's first frame a millisecond and more).
    if (!ShowsAtFirstTick())
        navbars->Sleep();
    navbars->Load(true, true);
    loadingAnimation = std::make_unique<LoadingAnimation>(loop_, *backBuffer, *surface,
                                                          [this] { face->RepaintTextLine(false); });
    return true;
}

void CAltoviewDlg::ApplyRegion(bool framelessRequest) {
    skin::WindowShape shape{*surface, desktop_.images(), desktop_.messageBox(),
                            &designData->record()};
    shape.maskUsed = [this](const std::string& name) { designData->SetMaskInUse(name); };
    skin::ApplyWindowRegion(shape, framelessRequest);
}

std::string CAltoviewDlg::BottomPage() const {
    // While the check reports an error the strip keeps saying so, whoever asks for its page.
    if (connection_->bottomFailurePageShown())
        return LocalPage("bot_failed2.html");
    return designData->record().bottomUrl.empty() ? LocalPage("bot_loading.html")
                                                  : designData->record().bottomUrl;
}

void CAltoviewDlg::ComposeBackBuffer() {
    face->FullRepaint([this](platform::Canvas& canvas) {
        if (navbars)
            navbars->Draw(canvas);
    });
    drawnTitle_ = face->TitleText();
}

void CAltoviewDlg::SetTooltips() {
    std::vector<platform::Tooltip> tips = MainWindowTooltips();
    if (navbars)
        for (platform::Tooltip& tip : navbars->Tooltips())
            tips.push_back(std::move(tip));
    surface->setTooltips(tips);
}

void CAltoviewDlg::PresentAll() {
    if (surface && backBuffer && !face->asleep())
        surface->present(*backBuffer, backBuffer->bounds());
}

// The design's warning display option ("Warning"/"TVNetwork", reply field 27) and, for levels 5
// and above, the extra file it had downloaded (field 25, job 6).
tray::WarningLook CAltoviewDlg::DesignWarningLook() const {
    if (!designData)
        return {};
    return {designData->record().tvNetwork, designData->extraFile()};
}

void CAltoviewDlg::BlinkAlertTab(bool on) {
    if (navbars)
        navbars->HighlightAlertTab(on);
}

void CAltoviewDlg::SetWindowIcon(const tray::TrayImage& icon) {
    if (surface && icon.image)
        surface->setIcon(*icon.image, icon.mask.get());
}

void CAltoviewDlg::WakeUp() {
    if (requestContext_.current().inUse())
        return;
    requestContext_.SetFullDisplayActive(true);
    connection_->Woken();
    // Awake before the data hear it: a live object that still saw `dormant` would neither poll
    // nor leave the dormant refresh period, so the window would stay still for minutes.
    LeaveDormancy();
    weatherData->GoOnline();
    if (data::ConnectionStatus() == 0)
        weatherData->ApplyRefreshMode();
    ArmNavigationPump();
    RestartBottomRefresh();
}

void CAltoviewDlg::LeaveDormancy() {
    if (requestContext_.current().dormant)
        platform::Trace("main window: awake");
    requestContext_.SetDormant(false);
}

void CAltoviewDlg::SelectTab(const std::string& name) {
    if (navbars && navbars->SelectTabByName(name))
        return;
    // No bar has the tab (the design names none yet): the window still remembers it.
    activeTab = name;
    platform::Trace("main window: tab " + name);
}

void CAltoviewDlg::ShowPage(const std::string& url) {
    panes_->ShowPage(url);
}

void CAltoviewDlg::OpenExternal(const std::string& link) {
    std::string url = link;
    TargetAgent().SubstituteKeywords(url);
    if (!MayOpenOutside(url))
        return;
    bool cancel = false;
    if (pageActions)
        pageActions->RunActionIn(url, true, cancel);
    if (cancel)
        return; // the address carried an action, which ran instead
    OpenInBrowser(url);
}

void CAltoviewDlg::OpenInBrowser(const std::string& url) {
    platform::Trace("main window: open outside " + url);
    if (options_.openInBrowser)
        options_.openInBrowser(url);
    else
        platform::OpenInBrowser(url);
}

void CAltoviewDlg::moved(Point topLeft) {
    // A desktop that does not tell where the window is reports no place worth keeping.
    if (!startup_.over() || exiting() || !surface->positionable())
        return;
    if (topLeft.x >= -939 && topLeft.y >= -714)
        position = topLeft;
    if (requestContext_.current().fullDisplayActive && surface->isVisible() &&
        desktop_.screen().visibleToUser()) {
        const auto area = desktop_.screen().workArea();
        const Point stored = StoredAfterMove(topLeft, {area.width(), area.height()});
        settings::keys::kWindowX.Write(profile_, stored.x);
        settings::keys::kWindowY.Write(profile_, stored.y);
    }
}

void CAltoviewDlg::minimised() {
    Minimise();
}

void CAltoviewDlg::restored(platform::Size size) {
    if (size.width >= 200 && surface->isVisible())
        ShowFullDisplay(true);
}

void CAltoviewDlg::closeRequested() {
    CloseToTray();
}

void CAltoviewDlg::activated() {
    connection_->OnActivated();
}

void CAltoviewDlg::EndStartPhase() {
    if (!loop_.hasTimer(id_, kTimerStartup))
        return;
    FinishStartPhase(true);
}

} // namespace ui
