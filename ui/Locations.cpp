#include "ui/Locations.h"

#include "settings/Keys.h"

#include <algorithm>

namespace ui {

namespace {
constexpr const char* kEnterZipAction = "_BOLT_ACTION_ENTER_ZIP_";
} // namespace

bool RecentLocations::RememberLocation(const std::string& place, const std::string& zip,
                                       const std::string& stationId) {
    if (zip.empty())
        return false;
    const std::string locationString = place + ", " + zip;
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const CZipcodeLocationObj& entry) { return entry.zip == zip; });
    if (found != entries_.end() && found->locationString == locationString &&
        found->stationId == stationId)
        return false;
    CZipcodeLocationObj* entry = nullptr;
    if (found != entries_.end()) {
        entry = &*found; // a revisit keeps its place in the list
    } else {
        if (entries_.size() >= kMaxRecentLocations)
            entries_.resize(kMaxRecentLocations - 1);
        entries_.insert(entries_.begin(), CZipcodeLocationObj{});
        entry = &entries_.front();
    }
    *entry = {zip, locationString, stationId};
    Save();
    return true;
}

void RecentLocations::Save() {
    settings::Profile::Batch batch(profile_);
    namespace keys = settings::keys;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const int n = static_cast<int>(i);
        keys::kRecentPlaceZip.At(n).Write(profile_, entries_[i].zip);
        keys::kRecentPlaceName.At(n).Write(profile_, entries_[i].locationString);
        keys::kRecentPlaceStation.At(n).Write(profile_, entries_[i].stationId);
    }
    keys::kRecentPlaceCount.Write(profile_, static_cast<int>(entries_.size()));
}

platform::JumpListCategory RecentLocations::LoadRecentLocations() {
    platform::JumpListCategory category{"Recent Locations", {}};
    entries_.clear();
    namespace keys = settings::keys;
    const int total = std::clamp(keys::kRecentPlaceCount.Read(profile_), 0,
                                 static_cast<int>(kMaxRecentLocations));
    for (int i = 0; i < total; ++i) {
        CZipcodeLocationObj entry{keys::kRecentPlaceZip.At(i).Read(profile_),
                                  keys::kRecentPlaceName.At(i).Read(profile_),
                                  keys::kRecentPlaceStation.At(i).Read(profile_)};
        if (!entry.zip.empty()) {
            platform::JumpListTask task{{"ZS", entry.zip}, entry.locationString};
            if (!entry.stationId.empty())
                task.arguments.push_back(entry.stationId);
            category.tasks.push_back(std::move(task));
        }
        entries_.push_back(std::move(entry));
    }
    return category;
}

platform::MenuItem RecentLocations::RecentLocationsMenu() const {
    platform::MenuItem popup(0, "Recent Locations");
    for (size_t n = 0; n < entries_.size(); ++n)
        popup.submenu.emplace_back(static_cast<int>(kCmdRecentLocationFirst + n),
                                   entries_[n].locationString);
    popup.greyed = popup.submenu.empty();
    return popup;
}

platform::JumpListCategory JumpListTasks() {
    return {"Tasks",
            {{{"CL"}, "Change Location"}, {{"SP"}, "Set Preferences"}, {{"EXIT"}, "Exit Nimbolt"}}};
}

std::optional<std::string> ZipOfEnterZipAction(const std::string& action) {
    const size_t name = action.find(kEnterZipAction);
    if (name == std::string::npos)
        return std::nullopt;
    const size_t equals = action.find('=', name + std::char_traits<char>::length(kEnterZipAction));
    if (equals == std::string::npos)
        return std::nullopt;
    const std::string zip = action.substr(equals + 1, 5);
    if (zip.size() != 5)
        return std::nullopt;
    return zip;
}

} // namespace ui
