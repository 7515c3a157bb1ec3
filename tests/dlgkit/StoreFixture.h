#pragma once

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "settings/Profile.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

namespace dlgkit_test {

// A private settings store on SQLite for each test, reached through the program's profile.
class StoreFixture : public ::testing::Test {
protected:
    testing_support::IsolatedDesktop desktop;
    platform::ManualClock clock{1780315200};
    platform::Registry registry{platform::Registry::defaultLocations()};
    settings::Profile profile{registry, clock};
};

} // namespace dlgkit_test
