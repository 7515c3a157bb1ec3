// The mouse over the main window: the tabs' looks, the cursor, dragging, hot areas and logos.
#include "platform/Trace.h"
#include "ui/AltoviewDlg.h"
#include "ui/WindowPlacement.h"
#include "ui/drawing/HotAreas.h"

#include <cstdio>

namespace ui {

using platform::Point;

int CAltoviewDlg::HotAreaAt(Point client) const {
    return drawing::HitHotArea(face->hotAreas, client);
}

const skin::CSkinPicture* CAltoviewDlg::LogoAt(Point client) const {
    for (const skin::CSkinPicture* logo : {brandLogo.get(), affiliateLogo.get()})
        if (logo && logo->shown && logo->rect.contains(client))
            return logo;
    return nullptr;
}

void CAltoviewDlg::mouseMoved(const platform::MouseEvent& event) {
    userActive = true;
    connection_->RecheckOnMove();
    if (!BeyondJitter(lastMouse_, event.screen))
        return;
    lastMouse_ = event.screen;
    WakeUp();
    const bool overTab = navbars && navbars->HoverUpdate(event.client, tabs::kTabNormal);
    const bool overControl = overTab || HotAreaAt(event.client) >= 0 || LogoAt(event.client);
    surface->setStandardCursor(overControl ? platform::StandardCursor::Hand
                                           : platform::StandardCursor::Arrow);
    // Dragging from the plain background moves the window (it has no caption).
    if (dragging_ && !overControl && event.state.left && !event.state.right &&
        !event.state.middle) {
        position = {pressWindow_.x + event.screen.x - pressPoint_.x,
                    pressWindow_.y + event.screen.y - pressPoint_.y};
        surface->move(position);
    }
}

// No move reaches the window once the pointer is off it: the tab it last hovered looks plain
// again (a selected tab stays selected).
void CAltoviewDlg::mouseLeft() {
    if (navbars)
        navbars->HoverUpdate({-1, -1}, tabs::kTabNormal);
}

void CAltoviewDlg::leftPressed(const platform::MouseEvent& event) {
    userActive = true;
    connection_->RecheckOnPress();
    pressPoint_ = event.screen;
    pressWindow_ = surface->position();
    lastMouse_ = event.screen;
    dragging_ = true;
    if (navbars && navbars->HoverUpdate(event.client, tabs::kTabSelected)) {
        // A press on a tab runs the tab; it never drags the window.
        dragging_ = false;
        surface->setStandardCursor(platform::StandardCursor::Hand);
        if (tabs::CTab* tab = navbars->TabAt(event.client))
            pageActions->RunTabAction(*tab);
        return;
    }
    const int area = HotAreaAt(event.client);
    if (area >= 0)
        face->hotAreas[area].highlighted = true;
    else
        lastAction = 11; // a press on neither a tab nor a hot area
    // Where the program cannot place its window, the desktop drags it from the press.
    if (area < 0 && !LogoAt(event.client) && !surface->positionable()) {
        dragging_ = false;
        platform::Trace("main window: the desktop moves the window");
        surface->startMove();
    }
}

void CAltoviewDlg::leftReleased(const platform::MouseEvent& event) {
    userActive = true;
    dragging_ = false;
    // Logos open their click address with the point inside the picture.
    if (const skin::CSkinPicture* logo = LogoAt(event.client)) {
        const bool brand = logo == brandLogo.get();
        const std::string& base =
            brand ? designData->record().brandClickUrl : designData->record().affiliateClick;
        char point[48];
        std::snprintf(point, sizeof point, brand ? "&x=%d&y=%d" : "x=%d&y=%d",
                      event.client.x - logo->rect.left, event.client.y - logo->rect.top);
        OpenExternal(base + point);
        return;
    }
    const int area = HotAreaAt(event.client);
    if (area >= 0)
        RunHotArea(area);
}

void CAltoviewDlg::rightPressed(const platform::MouseEvent& event) {
    userActive = true;
    const int area = HotAreaAt(event.client);
    if (area >= 0)
        surface->setStandardCursor(platform::StandardCursor::Hand);
    if (drawing::ActionOf(area) == drawing::HotAreaAction::PopupMenu)
        loop_.post(id_, kMsgTrayCallback, 0, tray::kTrayContextMenu);
}

void CAltoviewDlg::rightReleased(const platform::MouseEvent&) {
    userActive = true;
}

void CAltoviewDlg::RunHotArea(int type) {
    using drawing::HotAreaAction;
    switch (drawing::ActionOf(type)) {
    case HotAreaAction::LocationManager:
        ArmDeferredAction(DeferredAction::Locations);
        break;
    case HotAreaAction::Minimise:
        Minimise();
        break;
    case HotAreaAction::Close:
        CloseToTray();
        break;
    case HotAreaAction::PopupMenu:
        loop_.post(id_, kMsgTrayCallback, 0, tray::kTrayContextMenu);
        break;
    case HotAreaAction::StationPage:
        activeTab = "_TAB_UNKOWN_";
        ShowPage(designData->record().statClks);
        if (navbars)
            navbars->MarkPageShown(designData->record().statClks);
        break;
    case HotAreaAction::ForecastTab:
        SelectTab("_TAB_FORECAST_");
        break;
    case HotAreaAction::ShareLink:
        OpenExternal(designData->record().shareLinkUrl);
        break;
    case HotAreaAction::LiveTab:
        SelectTab("_TAB_LIVE_");
        break;
    case HotAreaAction::None:
        break;
    }
}

} // namespace ui
