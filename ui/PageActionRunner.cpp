#include "ui/PageActionRunner.h"

#include "platform/Trace.h"
#include "ui/AltoviewDlg.h"

#include <cstdint>

namespace ui {

void PageActionRunner::CheckTarget(const std::string& address, bool& cancel) {
    if (!window_.surface || !window_.surface->isVisible()) {
        cancel = true; // no page navigates while the window is hidden
        return;
    }
    const PageAction action = ParsePageAction(address);
    if (action.kind == PageActionKind::None)
        return;
    if (action.cancel)
        cancel = true;
    Run(action);
}

void PageActionRunner::Run(const PageAction& action) {
    CAltoviewDlg& w = window_;
    app::Profile& profile = w.profile_;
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
        profile.WriteProfileStringEncoded("CurrentStation", "StationID", "");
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
    case PageActionKind::InstallWizard:
        if (w.modalOpen || !w.dialogs_)
            break;
        w.modalOpen = true;
        w.dialogs_->InstallWizard(w.designData->insWiz);
        w.modalOpen = false;
        if (!w.exiting())
            w.OnLocationChange();
        break;
    case PageActionKind::ChangeLocation:
        w.ArmDeferredAction(DeferredAction::Locations);
        break;
    case PageActionKind::Menu:
        w.loop_.post(w.id(), kMsgTrayCallback, 0, kTrayCallbackMenu);
        break;
    case PageActionKind::GoLive:
        if (action.value.empty())
            break;
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", action.value);
        profile.WriteProfileStringEncoded("CurrentStation", "StationID", action.station);
        w.LoadSettings();
        w.ArmDeferredAction(DeferredAction::Locations);
        break;
    case PageActionKind::OpenOutside:
        w.OpenExternal(action.value);
        break;
    }
}

void PageActionRunner::OpenPopup() {
    const PopupArgs args = ParsePopupArgs(popupAddress_);
    platform::Trace("main window: popup " + std::to_string(args.width) + "x" +
                    std::to_string(args.height) + " \"" + args.title + "\" " + popupAddress_);
}

void PaneListener::beforeNavigate(const std::string& url, bool /*mainFrame*/, bool& cancel) {
    actions_.CheckTarget(url, cancel);
}

} // namespace ui
