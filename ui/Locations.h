#pragma once

#include "platform/JumpList.h"
#include "platform/Menu.h"
#include "settings/Profile.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

constexpr const char* kAppModelId = "Orvex.Nimbolt.EXE";
constexpr uint32_t kCmdRecentLocationFirst = 6020;
constexpr size_t kMaxRecentLocations = 10;

// One recent location (CZipcodeLocationObj).
struct CZipcodeLocationObj {
    std::string zip;
    std::string locationString; // "place, zip" as the menus and the jump list show it
    std::string stationId;      // may be empty
};

// The recent locations, most recent first, kept in "MyLocations" ("Total" and "zip%d",
// "locationString%d", "stationID%d", all encoded).
class RecentLocations {
public:
    explicit RecentLocations(settings::Profile& profile) : profile_(profile) {}

    // Notes the place now shown; true when the list changed (and was stored).
    bool RememberLocation(const std::string& place, const std::string& zip,
                          const std::string& stationId);
    // Reloads the list from the store (every entry, with or without a ZIP code) and returns the
    // jump list's "Recent Locations" category (only entries with a ZIP code).
    platform::JumpListCategory LoadRecentLocations();
    // The "Recent Locations" popup: entry n with id 6020 + n.
    platform::MenuItem RecentLocationsMenu() const;

    const std::vector<CZipcodeLocationObj>& entries() const { return entries_; }

private:
    void Save();

    settings::Profile& profile_;
    std::vector<CZipcodeLocationObj> entries_;
};

// The jump list's "Tasks": change location, preferences, exit.
platform::JumpListCategory JumpListTasks();

// The ZIP code an "_BOLT_ACTION_ENTER_ZIP_=12345" action asks for: the (at most) five
// characters after the first "=" behind the action name, when there are exactly five.
std::optional<std::string> ZipOfEnterZipAction(const std::string& action);

} // namespace ui
