#pragma once

#include <string>

namespace data {

// What every request of the data objects says about the user: the place, the units, the
// service level, the client number, and whether the window is shown and in use. The main window
// builds it and hands a copy to each data object whenever one of these changes; a request takes
// its values from the object's copy when it starts.
struct RequestContext {
    std::string zipCode;      // 5 characters or empty
    std::string stationId;    // at most 19 characters
    std::string clientNumber; // the installation's number as stored
    int units = 0;            // 0 imperial, 1 metric
    int level = 0;            // the design server's level, sent as "lv"
    bool fullDisplayActive = false;
    bool dormant = false; // the shown window has not been used for a long time

    bool hasLocation() const { return !zipCode.empty() || !stationId.empty(); }
    // The window is shown and in use: the live data poll and refresh at the active period.
    bool inUse() const { return fullDisplayActive && !dormant; }

    bool operator==(const RequestContext&) const = default;
};

} // namespace data
