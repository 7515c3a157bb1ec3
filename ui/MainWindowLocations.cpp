// Recent locations and the jump list, the close prompt and the context menu of the main window.
#include "platform/JumpList.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/ProgramIcon.h"
#include "platform/Trace.h"
#include "platform/WindowsVersion.h"
#include "settings/Keys.h"
#include "settings/ProcessValues.h"
#include "ui/AltoviewDlg.h"
#include "ui/ContextMenu.h"
#include "ui/Locations.h"

#include <cstdio>

namespace ui {

namespace {
constexpr uint32_t kMsgMenuDone = 0x0400; // lets a menu left open by a click elsewhere close
} // namespace

void CAltoviewDlg::SetAppModelID() {
    if (platform::CurrentSystemVersion().atLeast(6, 1))
        desktop_.setDesktopFileName(kAppModelId);
}

void CAltoviewDlg::RebuildJumpList(bool afterChange) {
    if (!recentLocations)
        recentLocations = std::make_unique<RecentLocations>(profile_);
    jumpList = {recentLocations->LoadRecentLocations(), JumpListTasks()};
    if (platform::CurrentSystemVersion().atLeast(6, 1)) {
        std::string error;
        const std::string icon = platform::ProgramIcon(settings::Process().programDir);
        if (!platform::CommitJumpList(kAppModelId, platform::ExecutablePath(), jumpList, icon,
                                      &error))
            std::fprintf(stderr, "Nimbolt: the launcher's list was not written: %s\n",
                         error.c_str());
    }
    if (afterChange)
        BuildContextMenu();
}

void CAltoviewDlg::RememberLocation(const std::string& place) {
    const settings::ProcessValues& process = settings::Process();
    if (!recentLocations || process.zipCode.empty())
        return;
    if (recentLocations->RememberLocation(place, process.zipCode, process.stationId))
        RebuildJumpList(true);
}

void CAltoviewDlg::EnterZip(const std::string& action) {
    const std::optional<std::string> zip = ZipOfEnterZipAction(action);
    if (!zip)
        return;
    profile_.WriteProfileString("Setup", "ZIPCode", *zip);
    settings::keys::kStationId.Write(profile_, "");
    ReloadAndRestart();
}

void CAltoviewDlg::SetLocationAndOpenDialog(const std::string& zip, const std::string& stationId) {
    settings::ProcessValues& process = settings::Process();
    process.zipCode = zip.substr(0, 9);
    process.stationId = stationId.substr(0, 19);
    profile_.WriteProfileStringEncoded("Setup", "ZIPCode", process.zipCode);
    settings::keys::kStationId.Write(profile_, process.stationId);
    PassAddresses();
    ArmDeferredAction(DeferredAction::Locations);
}

bool CAltoviewDlg::OnMenuCommand(uint32_t command) {
    if (command >= kCmdCustomLinkFirst && command < kCmdCustomLinkFirst + 10) {
        const size_t n = command - kCmdCustomLinkFirst;
        if (designData && static_cast<int>(n) < designData->customLinkNum)
            OpenExternal(designData->customLinks[n].url);
        return true;
    }
    if (command >= kCmdRecentLocationFirst && recentLocations &&
        command - kCmdRecentLocationFirst < recentLocations->entries().size()) {
        const CZipcodeLocationObj& entry =
            recentLocations->entries()[command - kCmdRecentLocationFirst];
        profile_.WriteProfileString("Setup", "ZIPCode", entry.zip);
        settings::keys::kStationId.Write(profile_, entry.stationId);
        loop_.send(id_, kMsgLocationChange);
        return true;
    }
    return false;
}

void CAltoviewDlg::OpenInstallWizard() {
    if (modalOpen || !dialogs_ || exiting())
        return;
    modalOpen = true;
    SelectTab("_TAB_LIVE_");
    weatherData->StopPolling();
    Disable();
    std::string wizard = designData->insWiz;
    TargetAgent().SubstituteKeywords(wizard);
    dialogs_->InstallWizard(wizard);
    modalOpen = false;
    if (exiting())
        return; // the exit closed the dialog: nothing restarts
    ReloadAndRestart();
}

void CAltoviewDlg::BuildContextMenu() {
    if (!recentLocations)
        recentLocations = std::make_unique<RecentLocations>(profile_);
    contextMenu = ui::BuildContextMenu(*designData, recentLocations->RecentLocationsMenu(),
                                       IsWindowVisible());
}

void CAltoviewDlg::TrackContextMenu(platform::Point at) {
    std::vector<platform::MenuItem> items = contextMenu;
    const bool visible = IsWindowVisible();
    for (platform::MenuItem& item : items)
        item.isDefault = !visible && item.id == static_cast<int>(kCmdShowFullDisplay);
    platform::Trace("main window: context menu with " + std::to_string(items.size()) + " items");
    const int chosen = desktop_.menu().popup(items, at);
    if (chosen)
        loop_.post(id_, platform::kMsgCommand, static_cast<uintptr_t>(chosen), 0);
    loop_.post(id_, kMsgMenuDone, 0, 0);
}

void CAltoviewDlg::OpenContextMenu() {
    TrackContextMenu(desktop_.menu().cursorPosition());
}

void CAltoviewDlg::ShowClosePrompt() {
    if (settings::keys::kClosePrompt.Read(profile_) == 0) {
        if (!closePrompt || !closePrompt->alive()) {
            closePrompt.reset();
            closePrompt = desktop_.createNoteDialog(
                ClosePromptContent(platform::CurrentSystemVersion().atLeast(6, 1),
                                   settings::Process().programDir),
                [this](bool dontShow) {
                    settings::keys::kClosePrompt.Write(profile_, dontShow ? 1 : 0);
                });
        }
        if (closePrompt) {
            closePrompt->show();
            platform::Trace("main window: close prompt shown");
        }
    }
    // Once ever: where the program went. Without a tray the window stays on the taskbar and
    // the tip would point at an icon that is not there: it waits for a session with one.
    if (trayNotifier && tray && tray->available() &&
        settings::keys::kFirstMin.Read(profile_) == 1) {
        trayNotifier->ShowMinimiseTip();
        settings::keys::kFirstMin.Write(profile_, 0);
    }
}

} // namespace ui
