#pragma once

#include "optsheet/Store.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "settings/Profile.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

namespace optsheet_test {

// A private settings store on SQLite for each test, reached as the sheet reaches its host's.
class SheetStore : public ::testing::Test {
protected:
    testing_support::IsolatedDesktop desktop;
    platform::ManualClock clock{1780315200};
    platform::Registry registry{platform::Registry::defaultLocations()};
    settings::Profile profile{registry, clock};
    optsheet::Store store{&profile, true};
    optsheet::Store detached{nullptr, true};

    // Whether the key holds a value of either kind.
    bool stored(const std::string& section, const std::string& key) {
        return profile.GetProfileString(section, key, "<none>") != "<none>" ||
               profile.GetProfileInt(section, key, -424242) != -424242;
    }
};

} // namespace optsheet_test
