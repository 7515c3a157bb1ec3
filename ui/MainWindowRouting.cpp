// The main window's routing: each message, command and timer to the part that declared it, or
// to the window's own handler.
#include "data/ConnectionStatus.h"
#include "platform/Messages.h"
#include "platform/Trace.h"
#include "ui/AltoviewDlg.h"
#include "ui/drawing/ScreenRegions.h"

#include <malloc.h>
#include <optional>

namespace ui {

intptr_t CAltoviewDlg::handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (msg != platform::kMsgTimer)
        platform::Trace("main window: message " + std::to_string(msg) + " " +
                        std::to_string(wParam) + " " + std::to_string(lParam));
    if (const std::optional<intptr_t> answer = router_.routeMessage(msg, wParam, lParam))
        return *answer;
    switch (msg) {
    case platform::kMsgCommand:
        OnCommand(static_cast<uint32_t>(wParam & 0xFFFF));
        return 0;
    case platform::kMsgTimer:
        router_.routeTimer(static_cast<uint32_t>(wParam));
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
    case kMsgExitProgram:
    case update::kMsgUpgradeExit:
    case kMsgExitAsked:
    case kMsgExitAskedAlt:
        RunExitSequence();
        return 0;
    case kMsgShowFullDisplay:
        ShowFullDisplay(true);
        return 0;
    case drawing::kMsgRepaintRegion:
        if (!face || !face->asleep()) // a hidden window has nothing to show
            drawing::CopyScreenRegion(*surface, *backBuffer, static_cast<int>(wParam));
        return 0;
    case kMsgAlternateDesign:
        alternateDesignUrl = true;
        if (wParam && lParam)
            urlAfterDesign = reinterpret_cast<const char*>(lParam);
        connection_->ForgetDirectory();
        commandData->FetchNow();
        return 0;
    case kMsgLoadingAnimation: {
        const int status = data::ConnectionStatus();
        if (wParam == 0)
            loadingAnimation->Stop();
        else if (status != data::kStatusUnknown && status != -2)
            loadingAnimation->Play();
        return 0;
    }
    case data::kMsgForecastArrived:
        OnForecastArrived();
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
    case kMsgQuietMinusOne:
    case kMsgAdFirstLoad:
        return -1;
    case kMsgQuiet:
    case kMsgQuietAlt:
        return 0;
    case kMsgQuietOne:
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
        connection_->Disable();
        break;
    case kCmdEnable:
        if (!exiting())
            connection_->Enable();
        break;
    case kCmdAbout:
        prefsStartPage = 5;
        ArmDeferredAction(DeferredAction::Preferences);
        break;
    case kCmdUpgrade:
        ArmDeferredAction(DeferredAction::UpgradeOffer);
        break;
    default:
        locations_->OnMenuCommand(
            command); // Enter and Escape (1, 2) are swallowed: the window never ends
        break;
    }
}

// The window's own timers; the parts declare theirs beside them.
void CAltoviewDlg::AddOwnTimers() {
    ownTimers_ = std::make_unique<TimerTable>(std::vector<TimerTable::Entry>{
        {kTimerStartup, [this] { OnStartupTick(); }},
        {kTimerTrim, [this] { OnTrimTimer(); }},
        {kTimerMinute, [this] { OnMinuteTimer(); }},
        {kTimerBottomRefresh,
         [this] {
             if (connection_->enabled() && surface->isVisible() &&
                 (requestContext_.current().fullDisplayActive || requestContext_.current().dormant))
                 QueueBottom(BottomPage());
         }},
        {kTimerAlternateDesign,
         [this] {
             loop_.killTimer(id_, kTimerAlternateDesign);
             alternateDesignUrl = false;
             PassAddresses();
         }},
        {kTimerDeferred, [this] { OnDeferredAction(); }},
        {kTimerExit, [this] { OnExitTick(); }},
    });
    AddPart(*ownTimers_);
}

void CAltoviewDlg::OnTrimTimer() {
    if (!surface->isVisible()) {
        face->Sleep(); // what was drawn into a hidden window's back buffer meanwhile
        navbars->Sleep();
    }
    malloc_trim(0); // give freed memory back to the system
    // The start's garbage went at the first minute; after that, rarely: trimming walks the whole
    // heap.
    loop_.setTimer(id_, kTimerTrim, kTrimPeriodMs);
}

} // namespace ui
