#pragma once

#include <cstdint>

// The main window's own command, message and timer ids.
namespace ui {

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

// Private messages the main window handles besides those its objects and parts declare beside
// themselves (the data objects' notices in data/*.h, the upgrader's in update/, the
// announcement popup's in ui/AnnounceDlg.h, the drawing's region repaint in
// ui/drawing/ScreenRegions.h, the second start's in ui/HandOverMessages.h).
constexpr uint32_t kMsgTrayCallback = 32868; // lParam tray::kTrayContextMenu opens the menu
constexpr uint32_t kMsgRedrawData = 32871;
constexpr uint32_t kMsgLoadingAnimation = 32901;
constexpr uint32_t kMsgPreferencesClosed = 32902;
constexpr uint32_t kMsgShowFullDisplay = 33001;
constexpr uint32_t kMsgAlternateDesign = 32905;
constexpr uint32_t kMsgSelectHelp = 32908;
// The start phase's last reachability check ended on its worker; wParam 1: the site answered.
constexpr uint32_t kMsgReachabilityChecked = 33010;
constexpr uint32_t kMsgOpenInCentre = 32916;
// The warnings changed, as data::kMsgWarningsArrived, but answered -1.
constexpr uint32_t kMsgWarningsChangedAlt = 32886;
// Messages of the window's interface towards other programs that no part of this one sends:
// two more asks to end the program, and some that are answered without doing anything.
constexpr uint32_t kMsgExitAsked = 32907;
constexpr uint32_t kMsgExitAskedAlt = 33000;
constexpr uint32_t kMsgQuietMinusOne = 32882; // answered -1
constexpr uint32_t kMsgAdFirstLoad = 32884;   // answered -1 (the window keeps no such flag)
constexpr uint32_t kMsgQuiet = 32894;         // answered 0
constexpr uint32_t kMsgQuietAlt = 32912;      // answered 0
constexpr uint32_t kMsgQuietOne = 32911;      // answered 1

// Timers.
constexpr uint32_t kTimerStartup = 208;
constexpr uint32_t kTimerTrim = 236;
constexpr int64_t kFirstTrimMs = 60000;
constexpr int64_t kTrimPeriodMs = 600000;
constexpr uint32_t kTimerMinute = 203;
constexpr uint32_t kTimerBottomRefresh = 214;
constexpr uint32_t kTimerAlternateDesign = 219;
constexpr uint32_t kTimerDeferred = 234;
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

} // namespace ui
