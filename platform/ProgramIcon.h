#pragma once

#include <string>

namespace platform {

// The name of the program's icon in the desktop's icon theme, as the package installs it.
constexpr const char* kThemeIconName = "nimbolt";

// What a desktop entry's Icon= names for the program in `programDir`: the theme's icon when it
// is installed under the program's prefix (`<prefix>/lib/nimbolt` beside
// `<prefix>/share/icons`), else the program's own icon file, which every program folder holds.
std::string ProgramIcon(const std::string& programDir);

} // namespace platform
