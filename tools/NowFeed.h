#pragma once

#include "platform/Clock.h"
#include "settings/CurrentReading.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// nimbolt-now: the reading the program stored, printed for a status bar without starting the
// program.

// Exit codes.
constexpr int kFeedShown = 0;
constexpr int kFeedUsage = 2;
constexpr int kFeedNothingStored = 3;
constexpr int kFeedStoreUnreadable = 4;

enum class FeedClass { Normal, Warning, Stale, Offline };
const char* FeedClassName(FeedClass feedClass); // "normal", "warning", "stale", "offline"

// Offline when the program's last connection check failed; stale when the program stopped
// showing the reading as live, or when it is older than its refresh period and the margin the
// window allows; warning while warnings are in force.
FeedClass ClassOf(const settings::CurrentReading& reading, int64_t nowSeconds);

// A symbol for a condition text ("Partly Cloudy" → "⛅"); empty when none fits.
std::string ConditionGlyph(std::string_view condition);

// `format` with its fields filled in: {temp} {unit} {glyph} {condition} {wind} {humidity}
// {place} {class} {time}. Other text is copied as it is.
std::string FeedText(std::string_view format, const settings::CurrentReading& reading,
                     int64_t nowSeconds);

// One line of JSON with "text", "tooltip", "class" and "alt" (the class again).
std::string FeedJson(const settings::CurrentReading& reading, int64_t nowSeconds);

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
