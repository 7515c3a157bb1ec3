#pragma once

#include "platform/Registry.h"
#include "settings/ProcessValues.h"
#include "settings/Profile.h"
#include "tests/support/RecordingTarget.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/TestServer.h"
#include "update/Upgrader.h"

#include <gtest/gtest.h>

namespace update_testing {

// A store, a loop on virtual time, a reference service, a download folder and a stand-in
// owner. `listUrl` is the service's update list.
struct UpdateFixture {
    UpdateFixture() {
        update::InstallerStarted() = false;
        update::UpgradeOfferWaiting() = false;
    }
    ~UpdateFixture() {
        env.runUntilIdle();
        settings::ResetProcessValues();
    }
    std::string listUrl() const { return server.baseUrl() + "/Updates/list.aspx?"; }

    testing_support::IsolatedDesktop desktop;
    testing_support::TaskEnvironment env;
    testing_support::TestServer server{env.clock.wallSeconds()};
    platform::Registry registry{platform::Registry::defaultLocations()};
    settings::Profile profile{registry, env.clock};
    testing_support::RecordingTarget owner{env.loop};
    testing_support::TempDir folder;
};

} // namespace update_testing
