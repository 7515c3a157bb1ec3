#include "platform/ProgramIcon.h"

#include "platform/Paths.h"

namespace platform {

std::string ProgramIcon(const std::string& programDir) {
    const std::string themed =
        programDir + "/../../share/icons/hicolor/128x128/apps/" + kThemeIconName + ".png";
    if (FileExists(themed))
        return kThemeIconName;
    return programDir + "/res/icon128.png";
}

} // namespace platform
