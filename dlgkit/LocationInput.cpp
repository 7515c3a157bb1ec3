#include "dlgkit/LocationInput.h"

#include <algorithm>

namespace dlgkit {

namespace {

// ASCII only: the servers know nothing else, and locale rules must not widen the set.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetterOrDigit(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::string locationInputProblem(const std::string& zip, const std::string& station) {
    if (zip.size() != kZipLength || !std::all_of(zip.begin(), zip.end(), isDigit))
        return "Enter a ZIP code of exactly five digits.";
    if (station.size() > kMaxStationLength)
        return "A station id has at most 19 letters and digits.";
    if (!std::all_of(station.begin(), station.end(), isLetterOrDigit))
        return "A station id has only letters and digits.";
    return {};
}

} // namespace dlgkit
