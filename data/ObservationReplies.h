#pragma once

#include "data/LiveSamples.h"
#include "data/Observation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

constexpr const char* kLiveMagic = "63514";

struct ObservationContext {
    std::string localTime;       // "%I:%M:%S %p" of now: the time of receipt, not the reply's
    std::string localDate;       // "%m/%d/%y" of now: the date of receipt, not the reply's
    bool userHasStation = false; // the user chose a station of his own
};

// The full reply: "63514", 34 values, six trailer fields, then up to two optional fields
// (station id, place of the ZIP code). Returns true when accepted; `observation` changes only
// then (its time of receipt and wind texts are the caller's).
bool ParseObservation(std::string_view reply, Observation& observation,
                      const ObservationContext& context);

// One compact reply: "2", temperature, gust direction and speed, high, low, a skipped field,
// the poll interval in seconds, the sample count, then that many direction|speed|extra triples
// (at most 20 are kept). `out` changes only when the reply is accepted.
struct CompactReply {
    Reading temperature;
    Reading gustDirection;
    Reading gustSpeed;
    Reading high;
    Reading low;
    int pollIntervalSeconds = 0;
    int count = 0;
    struct Sample {
        std::optional<float> direction; // none for an empty or unreadable field
        std::string speed;
        std::string extra;
    };
    std::vector<Sample> samples;
};
bool ParseCompactData(std::string_view reply, CompactReply& out);

} // namespace data
