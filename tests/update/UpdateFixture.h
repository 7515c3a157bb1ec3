#pragma once

#include "server/update/UpdateFeed.h"
#include "tests/support/RecordingTarget.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/TestServer.h"
#include "update/Upgrader.h"

#include <gtest/gtest.h>

namespace update_testing {

// The service's list of its two files at `base`/Files/, as the service writes it, before its
// signature: for `version`, expiring at `expires` (0: naming neither, as older services did).
inline std::string ListText(const std::string& base, const std::string& version, int64_t expires,
                            const std::string& runMode = "1") {
    std::string list = std::string("47|") + vederiv::kInstallerName + " " +
                       vederiv::kInstallerMarker + "|" + runMode + "|2|";
    std::string digests = "sha256:";
    for (const char* name : {vederiv::kPackageName, vederiv::kInstallerName}) {
        const std::string bytes = vederiv::UpdateFileContents(name);
        list += base + "/Files/" + name + "|" + std::to_string(bytes.size()) + "|" +
                std::to_string(vederiv::UpdateCrc16(bytes)) + "|";
        digests += (digests.size() > 7 ? "," : "") + vederiv::UpdateSha256(bytes);
    }
    list += digests + "|";
    if (expires)
        list += "version:" + version + "|expires:" + std::to_string(expires) + "|";
    return list;
}

// A store, a loop on virtual time, a reference service, a download folder and a stand-in
// owner. `listUrl` is the service's update list.
struct UpdateFixture : testing_support::TestStore {
    UpdateFixture() {
        update::InstallerStarted() = false;
        update::UpgradeOfferWaiting() = false;
    }
    ~UpdateFixture() { env.runUntilIdle(); }
    std::string listUrl() const { return server.baseUrl() + "/Updates/list.aspx?"; }

    testing_support::TestServer server{env.clock.wallSeconds()};
    testing_support::RecordingTarget owner{env.loop};
    testing_support::TempDir folder;
};

} // namespace update_testing
