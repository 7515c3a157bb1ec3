#pragma once

#include "ui/tray/TrayImage.h"

#include <string>

namespace ui::tray {

// The design's choice of warning icon.
struct WarningLook {
    int level = 0;        // 1..4 pick the icons 169, 180, 181, 182; 5 and above the file below
    std::string iconFile; // picture shown for levels 5 and above
};

// What the tray needs from the main window. All calls arrive on the loop thread.
class TrayOwner {
public:
    virtual ~TrayOwner() = default;

    // Tray clicks. A left click or double click asks for ShowFullDisplay(true), then
    // EndStartPhase(), then SetUserActive(); a right press for OpenContextMenu(), then
    // SetUserActive().
    virtual void ShowFullDisplay(bool promptsAllowed) = 0;
    // When the start-up timer 208 still runs: stop it and end the start phase.
    virtual void EndStartPhase() = 0;
    virtual void SetUserActive() = 0;
    virtual void OpenContextMenu() = 0;

    // A warning started while the program lives in the tray with "TaskbarOption" 1: minimise
    // the hidden window so that it gets a taskbar button.
    virtual bool IsWindowVisible() const = 0;
    // The full display is active (shown, not closed to the tray or minimised).
    virtual bool FullDisplayActive() const = 0;
    virtual void MinimiseToTaskbar() = 0;
    // The design's warning level and icon, read when a warning starts.
    virtual WarningLook DesignWarningLook() const = 0;
    // The "_TAB_ALERT_" tab blinks with the warning flash.
    virtual void BlinkAlertTab(bool on) = 0;
    // Taskbar overlay 290 "Alert" with an indeterminate progress while a warning flashes; off
    // removes both.
    virtual void SetAlertOverlay(bool on) = 0;
    // A warning ended by itself: the live observations fetch (`Fetch`).
    virtual void FetchLiveData() = 0;
    // The temperature icon also becomes the window's icon.
    virtual void SetWindowIcon(const TrayImage& icon) = 0;
};

} // namespace ui::tray
