#pragma once

#include "platform/Registry.h"

#include <cstdint>
#include <string>

namespace update {

// Removes what an older edition of the program left behind, ignoring every error: the folder
// "MiniBolt" beside the program folder and "Install" inside it (whole trees), files named
// "minibolt*" and "wxbolt*.exe" in the program folder, "WxBolt*.exe" and "MiniBolt*" anywhere
// under the temporary folder (empty: skipped), and the settings key
// HKCU\Software\Orvex\MiniBolt. The older edition's registered component and its copies in the
// system folders have no counterpart here. Links are never followed.
void CleanUpOldInstall(const std::string& programDir, const std::string& tempDir,
                       platform::Registry& registry, int64_t nowSeconds);

// The temporary folder: $TMPDIR, else /tmp.
std::string TemporaryFolder();

} // namespace update
