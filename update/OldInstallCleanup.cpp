#include "update/OldInstallCleanup.h"

#include "update/ImageCleanup.h"

#include <cstdlib>

namespace update {

void CleanUpOldInstall(const std::string& programDir, const std::string& tempDir,
                       platform::Registry& registry, int64_t nowSeconds) {
    if (!programDir.empty()) {
        DeleteMatching(programDir + "/../MiniBolt", "*", true, 0, nowSeconds);
        DeleteMatching(programDir + "/Install", "*", true, 0, nowSeconds);
        DeleteMatching(programDir, "minibolt*", false, 0, nowSeconds);
        DeleteMatching(programDir, "wxbolt*.exe", false, 0, nowSeconds);
    }
    if (!tempDir.empty()) {
        DeleteMatching(tempDir, "WxBolt*.exe", false, 0, nowSeconds);
        DeleteMatching(tempDir, "MiniBolt*", false, 0, nowSeconds);
    }
    registry.deleteKey(platform::Hive::CurrentUser, "Software\\Orvex\\MiniBolt");
}

std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

} // namespace update
