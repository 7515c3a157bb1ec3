#pragma once

#include "data/InstallValues.h"

#include <functional>
#include <string>

namespace ui {

// What the program gives the main window besides its loop, store, desktop and dialogs.
struct WindowOptions {
    std::function<void()> oldInstallCleanup; // the clean-up of an older installation
    std::function<void()> onExitBegins;      // told once, when the exit sequence starts
    // Where an upgrade puts the files it downloads ("nimbolt-update" in the user's data folder
    // when empty; not the picture cache, whose clean-up would reach into it).
    std::string updateFolder;
    // Starts the user's web browser on an address (xdg-open when empty).
    std::function<bool(const std::string&)> openInBrowser;
    // Lands the settings written while the window was made (told once, at the end of the first
    // tick of the start-up timer, or when the start phase or the program ends before it): their
    // wait for the disk comes after the window is shown.
    std::function<void()> landStartWrites;
    // Told once, when the first display is decided (the window shown, or left in the tray):
    // what the start can leave until then begins there, off the first frame's way.
    std::function<void()> startDecided;

    // What the program learnt at its start.
    int startMode = 1;       // 0 logon start, 2 tray only, 1 started by the user
    std::string programPath; // the program file (its autostart entry names it)
    data::InstallValues install;
    bool bypassCache = true; // pages load past the cache ("_cache.adm" beside the program: not)
};

} // namespace ui
