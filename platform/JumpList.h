#pragma once

#include <string>
#include <vector>

// The launcher's right-click list of the program: a desktop entry in the user's applications
// folder whose actions start the program with fixed arguments.
namespace platform {

struct JumpListTask {
    std::vector<std::string> arguments; // given to the program as they are, one word each
    std::string title;
};

struct JumpListCategory {
    std::string name;
    std::vector<JumpListTask> tasks;
};

// The entry's text: one action per task, in the order of the categories. Titles are cut to 49
// characters and kept on one line; arguments are quoted so that the launcher passes them on
// unchanged, whatever they hold.
std::string JumpListDesktopEntry(const std::string& programPath,
                                 const std::vector<JumpListCategory>& categories,
                                 const std::string& iconPath = "");

// Where the entry for `appId` lives: $XDG_DATA_HOME/applications/<appId>.desktop.
std::string JumpListPath(const std::string& appId);

// Replaces the entry of `appId` (written through SafeFile); false with the reason in `error`.
bool CommitJumpList(const std::string& appId, const std::string& programPath,
                    const std::vector<JumpListCategory>& categories,
                    const std::string& iconPath = "", std::string* error = nullptr);

} // namespace platform
