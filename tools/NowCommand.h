#pragma once

#include "platform/Clock.h"
#include "settings/CurrentReading.h"
#include "tools/NowFeed.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tools {

// nimbolt-now: the reading the program stored, printed for a status bar without starting the
// program, once or (--follow) each time the program stores a new one.

// Exit codes.
constexpr int kFeedShown = 0;
constexpr int kFeedUsage = 2;
constexpr int kFeedNothingStored = 3;
constexpr int kFeedStoreUnreadable = 4;

// What the store holds: a reading, nothing, or the reason it cannot be read.
struct StoredReading {
    std::optional<settings::CurrentReading> reading;
    std::string unreadable; // why the store could not be read; empty when it could
};
StoredReading ReadStoredReading(const std::string& storeFile, const platform::Clock& clock);

// The store file the program uses: $XDG_CONFIG_HOME/Nimbolt/user.db.
std::string DefaultStoreFile();

// The command: its arguments without the program name.
int RunNowFeed(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const platform::Clock& clock, const std::string& storeFile);

} // namespace tools
