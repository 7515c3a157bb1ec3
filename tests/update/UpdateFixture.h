#pragma once

#include "settings/ProcessValues.h"
#include "tests/support/RecordingTarget.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/TestServer.h"
#include "update/Upgrader.h"

#include <gtest/gtest.h>

namespace update_testing {

// A store, a loop on virtual time, a reference service, a download folder and a stand-in
// owner. `listUrl` is the service's update list.
struct UpdateFixture : testing_support::TestStore {
    UpdateFixture() {
        update::InstallerStarted() = false;
        update::UpgradeOfferWaiting() = false;
    }
    ~UpdateFixture() {
        env.runUntilIdle();
        settings::ResetProcessValues();
    }
    std::string listUrl() const { return server.baseUrl() + "/Updates/list.aspx?"; }

    testing_support::TestServer server{env.clock.wallSeconds()};
    testing_support::RecordingTarget owner{env.loop};
    testing_support::TempDir folder;
};

} // namespace update_testing
