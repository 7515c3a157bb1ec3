#pragma once

#include <cstddef>
#include <string>

namespace dlgkit {

constexpr std::size_t kZipLength = 5;
constexpr std::size_t kMaxStationLength = 19; // the program keeps it in a 20-byte buffer

// Whether a ZIP code and a station id may be stored as the location: the ZIP code is exactly
// five digits, the station (may be empty) at most 19 letters and digits. Empty when fine,
// otherwise a sentence for the user.
std::string locationInputProblem(const std::string& zip, const std::string& station);

} // namespace dlgkit
