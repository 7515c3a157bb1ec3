#include "update/PackagedInstall.h"

#include "platform/Paths.h"

#include <cerrno>
#include <unistd.h>

namespace update {

bool IsPackagedInstall(const std::string& programDir) {
    if (programDir.empty())
        return false;
    if (platform::FileExists(programDir + "/" + kPackagedMarkerFile))
        return true;
    // A folder that is not there (a test's made-up program folder) says nothing either way.
    return ::access(programDir.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

std::string PackagedUpgradeText(const std::string& version) {
    return "Nimbolt " + version +
           " is available. It comes through your package manager with the system's updates; "
           "Nimbolt does not replace its own files.";
}

} // namespace update
