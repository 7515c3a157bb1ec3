#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace dlgkit {

constexpr std::size_t kZipLength = 5;
constexpr std::size_t kMaxStationLength = 19; // the program keeps it in a 20-byte buffer

// Whether a ZIP code and a station id may be stored as the location: the ZIP code is exactly
// five digits, the station (may be empty) at most 19 letters and digits. Empty when fine,
// otherwise a sentence for the user.
std::string locationInputProblem(const std::string& zip, const std::string& station);

// The place a location link picks, by the program's page actions: "_TARGET" followed by
// "_BOLT_ACTION_ENTER_ZIP_=" and five characters (no station), or by "_BOLT_ACTION_GO_LIVE_"
// with "_ZIP_=...;" and "_STATION_ID_=...;". Markers without regard to case; the station in
// upper case. Nothing when the address picks none or a place that may not be stored.
struct LocationChoice {
    std::string zip;
    std::string station;
};
std::optional<LocationChoice> locationChoiceOf(const std::string& address);

// Whether an address carries a location action at all (whatever its values).
bool carriesLocationAction(const std::string& address);

} // namespace dlgkit
