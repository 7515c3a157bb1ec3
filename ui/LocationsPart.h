#pragma once

#include "data/DesignData.h"
#include "data/RequestContext.h"
#include "platform/Desktop.h"
#include "platform/EventLoop.h"
#include "platform/JumpList.h"
#include "settings/Profile.h"
#include "ui/Locations.h"
#include "ui/tray/TrayNotifier.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// The recent places and what is made of them: the launcher's list and the context menu (with
// the design's custom links); and the close prompt.
class LocationsPart {
public:
    // What the main window lends.
    struct Host {
        platform::EventLoop& loop;
        platform::TargetId window;
        settings::Profile& profile;
        platform::Desktop& desktop;
        const data::CDesignData& design;
        std::function<bool()> windowVisible = {};
        std::function<void(const std::string&)> openExternal = {};
        std::function<tray::TrayNotifier*()> notifier = {};
        std::function<data::RequestContext()> request = {}; // the place shown now
        std::function<bool()> trayShown = {};               // a tray holds the program's icon
    };

    explicit LocationsPart(Host host) : host_(std::move(host)) {}

    // Reloads the recent locations and writes the launcher's list; after a change of the list
    // also rebuilds the context menu.
    void RebuildJumpList(bool afterChange);
    void RememberLocation(const std::string& place);
    // Custom links (6000..6009) and recent locations (6020 + n); false for other commands.
    bool OnMenuCommand(uint32_t command);
    void BuildContextMenu();
    void TrackContextMenu(platform::Point at);
    // The close prompt (unless turned off) and, once ever, the minimise balloon.
    void ShowClosePrompt();
    void DismissClosePrompt() { closePrompt.reset(); }

private:
    Host host_;
    std::unique_ptr<RecentLocations> recentLocations;
    std::vector<platform::JumpListCategory> jumpList;
    std::vector<platform::MenuItem> contextMenu;
    std::unique_ptr<platform::NoteDialog> closePrompt;
};

} // namespace ui
