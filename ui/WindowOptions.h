#pragma once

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
};

} // namespace ui
