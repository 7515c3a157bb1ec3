#include "ui/LocationsPart.h"

#include "platform/JumpList.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/ProgramIcon.h"
#include "platform/Trace.h"
#include "platform/WindowsVersion.h"
#include "settings/Keys.h"
#include "settings/ProgramFolder.h"
#include "ui/ContextMenu.h"
#include "ui/HandOverMessages.h"
#include "ui/Locations.h"

#include <cstdio>

namespace ui {

namespace {
constexpr uint32_t kMsgMenuDone = 0x0400; // lets a menu left open by a click elsewhere close
} // namespace

void LocationsPart::RebuildJumpList(bool afterChange) {
    if (!recentLocations)
        recentLocations = std::make_unique<RecentLocations>(host_.profile);
    jumpList = {recentLocations->LoadRecentLocations(), JumpListTasks()};
    if (platform::CurrentSystemVersion().atLeast(6, 1)) {
        std::string error;
        const std::string icon = platform::ProgramIcon(settings::ProgramFolder());
        if (!platform::CommitJumpList(kAppModelId, platform::ExecutablePath(), jumpList, icon,
                                      &error))
            std::fprintf(stderr, "Nimbolt: the launcher's list was not written: %s\n",
                         error.c_str());
    }
    if (afterChange)
        BuildContextMenu();
}

void LocationsPart::RememberLocation(const std::string& place) {
    const data::RequestContext request = host_.request();
    if (!recentLocations || request.zipCode.empty())
        return;
    if (recentLocations->RememberLocation(place, request.zipCode, request.stationId))
        RebuildJumpList(true);
}

bool LocationsPart::OnMenuCommand(uint32_t command) {
    if (command >= kCmdCustomLinkFirst && command < kCmdCustomLinkFirst + 10) {
        const size_t n = command - kCmdCustomLinkFirst;
        if (static_cast<int>(n) < host_.design.record().customLinkNum)
            host_.openExternal(host_.design.record().customLinks[n].url);
        return true;
    }
    if (command >= kCmdRecentLocationFirst && recentLocations &&
        command - kCmdRecentLocationFirst < recentLocations->entries().size()) {
        const CZipcodeLocationObj& entry =
            recentLocations->entries()[command - kCmdRecentLocationFirst];
        settings::keys::kZipCode.Write(host_.profile, entry.zip);
        settings::keys::kStationId.Write(host_.profile, entry.stationId);
        host_.loop.send(host_.window, kMsgLocationChange);
        return true;
    }
    return false;
}

void LocationsPart::BuildContextMenu() {
    if (!recentLocations)
        recentLocations = std::make_unique<RecentLocations>(host_.profile);
    contextMenu = ui::BuildContextMenu(host_.design, recentLocations->RecentLocationsMenu(),
                                       host_.windowVisible());
}

void LocationsPart::TrackContextMenu(platform::Point at) {
    std::vector<platform::MenuItem> items = contextMenu;
    const bool visible = host_.windowVisible();
    for (platform::MenuItem& item : items)
        item.isDefault = !visible && item.id == static_cast<int>(kCmdShowFullDisplay);
    platform::Trace("main window: context menu with " + std::to_string(items.size()) + " items");
    const int chosen = host_.desktop.menu().popup(items, at);
    if (chosen)
        host_.loop.post(host_.window, platform::kMsgCommand, static_cast<uintptr_t>(chosen), 0);
    host_.loop.post(host_.window, kMsgMenuDone, 0, 0);
}

void LocationsPart::ShowClosePrompt() {
    settings::Profile& profile_ = host_.profile;
    // The prompt and the tip tell where the program went: the tray's temperature icon. Without
    // a tray the window stays minimised on the taskbar, and both wait for a session with one.
    const bool trayShown = host_.trayShown && host_.trayShown();
    if (trayShown && settings::keys::kClosePrompt.Read(profile_) == 0) {
        if (!closePrompt || !closePrompt->alive()) {
            closePrompt.reset();
            closePrompt = host_.desktop.createNoteDialog(
                ClosePromptContent(platform::CurrentSystemVersion().atLeast(6, 1),
                                   settings::ProgramFolder()),
                [this](bool dontShow) {
                    settings::keys::kClosePrompt.Write(host_.profile, dontShow ? 1 : 0);
                });
        }
        if (closePrompt) {
            closePrompt->show();
            platform::Trace("main window: close prompt shown");
        }
    }
    tray::TrayNotifier* notifier = host_.notifier();
    // Once ever: where the program went.
    if (notifier && trayShown && settings::keys::kFirstMin.Read(profile_) == 1) {
        notifier->ShowMinimiseTip();
        settings::keys::kFirstMin.Write(profile_, 0);
    }
}

} // namespace ui
