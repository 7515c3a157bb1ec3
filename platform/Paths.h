#pragma once

#include <string>

// Where things live on this desktop (XDG base directories).
namespace platform {

std::string HomeDir();
std::string ConfigHome();     // $XDG_CONFIG_HOME or ~/.config
std::string FirstConfigDir(); // first entry of $XDG_CONFIG_DIRS or /etc/xdg
std::string DataHome();       // $XDG_DATA_HOME or ~/.local/share
std::string CacheHome();      // $XDG_CACHE_HOME or ~/.cache
// $XDG_RUNTIME_DIR, else the session's /run/user/UID when it is this user's and private, else
// a folder in CacheHome(): never a fixed name in a folder other users can write to.
std::string RuntimeDir();
std::string ExecutablePath(); // full path of the running program

// mkdir -p with the given mode for folders it creates; true when the folder exists after.
bool MakeDirs(const std::string& path, unsigned mode = 0700);
bool FileExists(const std::string& path);
std::string DirName(const std::string& path);

} // namespace platform
