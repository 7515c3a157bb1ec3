#pragma once

#include <string>

namespace update {

// The file a system package installs in the program folder.
constexpr const char* kPackagedMarkerFile = "packaged";

// Whether the program folder belongs to the system's package manager: the package's marker file
// is there, or the folder exists and this user may not write to it (an installer could not
// replace the program either). Such a program never downloads nor starts an installer and never
// changes its own folder: new versions come with the system's updates.
bool IsPackagedInstall(const std::string& programDir);

// What a packaged program tells the user of a newer version.
std::string PackagedUpgradeText(const std::string& version);

} // namespace update
