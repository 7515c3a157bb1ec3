/*
 * Checks a ZIP code and station id for storage and pulls a picked place out of a location link's
 * address. Both address functions upper-case the whole address first, so markers match in any case
 * and a returned station is in upper case. Both look for the action markers only after the first
 * "_TARGET". locationChoiceOf() runs its result through locationInputProblem(), so it never
 * returns a pair the location dialog would refuse.
 */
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

std::string upperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The text between the "=" after `name` (searched from `from`) and the next `end`; nothing
// when either is missing.
std::optional<std::string> valueAfter(const std::string& upper, const std::string& name,
                                      std::size_t from, char end) {
    const std::size_t at = upper.find(name, from);
    if (at == std::string::npos)
        return std::nullopt;
    // The '=' may come anywhere after the name, and the value runs to the next `end`; with
    // "_ZIP_=12345;" the result is "12345".
    const std::size_t equals = upper.find('=', at + name.size());
    if (equals == std::string::npos)
        return std::nullopt;
    const std::size_t stop = upper.find(end, equals + 1);
    if (stop == std::string::npos)
        return std::nullopt;
    return upper.substr(equals + 1, stop - equals - 1);
}

constexpr const char* kEnterZip = "_BOLT_ACTION_ENTER_ZIP_";
constexpr const char* kGoLive = "_BOLT_ACTION_GO_LIVE_";

} // namespace

bool carriesLocationAction(const std::string& address) {
    const std::string upper = upperCase(address);
    const std::size_t target = upper.find("_TARGET");
    return target != std::string::npos && (upper.find(kEnterZip, target) != std::string::npos ||
                                           upper.find(kGoLive, target) != std::string::npos);
}

std::optional<LocationChoice> locationChoiceOf(const std::string& address) {
    const std::string upper = upperCase(address);
    const std::size_t target = upper.find("_TARGET");
    if (target == std::string::npos)
        return std::nullopt;
    LocationChoice choice;
    if (const std::size_t at = upper.find(kEnterZip, target); at != std::string::npos) {
        const std::size_t equals = upper.find('=', at);
        if (equals == std::string::npos)
            return std::nullopt;
        // The enter-ZIP form takes up to five characters after the '=' and leaves the station
        // empty; fewer characters or non-digits are refused by the check below.
        choice.zip = upper.substr(equals + 1, kZipLength);
    } else if (const std::size_t live = upper.find(kGoLive, target); live != std::string::npos) {
        auto zip = valueAfter(upper, "_ZIP_", live, ';');
        auto station = valueAfter(upper, "_STATION_ID_", live, ';');
        // Both values must be present, each ended by ';', or the go-live link picks nothing.
        if (!zip || !station)
            return std::nullopt;
        choice = {*zip, *station};
    } else {
        return std::nullopt;
    }
    if (!locationInputProblem(choice.zip, choice.station).empty())
        return std::nullopt;
    return choice;
}

std::string locationInputProblem(const std::string& zip, const std::string& station) {
    // The order decides the message: the ZIP code is checked first, then the station's length,
    // then its characters; an empty station passes both station checks.
    if (zip.size() != kZipLength || !std::all_of(zip.begin(), zip.end(), isDigit))
        return "Enter a ZIP code of exactly five digits.";
    if (station.size() > kMaxStationLength)
        return "A station id has at most 19 letters and digits.";
    if (!std::all_of(station.begin(), station.end(), isLetterOrDigit))
        return "A station id has only letters and digits.";
    return {};
}

} // namespace dlgkit
