#pragma once

#include "platform/Registry.h"
#include "settings/Profile.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

namespace testing_support {

// The settings half of a test: every XDG folder in a temporary directory, the user's store in
// it, and the program's profile over that store on the test's virtual clock. A plain part, for
// fixtures that are not tests themselves.
struct TestStore {
    IsolatedDesktop isolated;
    TaskEnvironment env;
    platform::Registry registry{platform::Registry::defaultLocations()};
    settings::Profile profile{registry, env.clock};
};

// The same as a test fixture.
class StoreFixture : public ::testing::Test, public TestStore {};

} // namespace testing_support
