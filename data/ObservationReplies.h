#pragma once

#include "data/LiveSamples.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

constexpr const char* kLiveMagic = "63514";
constexpr int kObservationValues = 38; // indices 0..33 used, 0..32 saved
constexpr int kReplyValues = 34;

// An observation value read as a number: a decimal number in the C locale, maybe followed by
// a unit ("72F", "29.92 in", "75%"). Anything else ("", "--", "0x1A", "N/A") is missing.
std::optional<double> ParseReading(std::string_view text);

// The texts of one observation, as the full reply fills them, and each value read as a number
// once, when it arrives: the drawing, the tray and the saved temperature all read `numbers`.
struct ObservationTexts {
    std::array<std::string, kObservationValues> values;
    std::array<std::optional<double>, kObservationValues> numbers;
    // Every change of a value goes through here, so that its number follows it.
    void setValue(size_t index, std::string text) {
        numbers[index] = ParseReading(text);
        values[index] = std::move(text);
    }

    std::string stationName1;
    std::string stationName2;
    std::string cityState;
    int liveFlag = 0;
    int activeFrequency = 30;
    int inactiveFrequency = 600;
    std::string stationId;
    std::string zipCityState;
};

struct ObservationContext {
    std::string localTime;       // "%I:%M:%S %p" of now, replaces value 0
    std::string localDate;       // "%m/%d/%y" of now, replaces value 1
    bool userHasStation = false; // the user chose a station of his own
};

// The full reply: "63514", 34 values, six trailer fields, then up to two optional fields
// (station id, place of the ZIP code). Returns true when accepted; `texts` changes only then.
bool ParseObservation(std::string_view reply, ObservationTexts& texts,
                      const ObservationContext& context);

// One compact reply: "2", temperature, gust direction and speed, high, low, a skipped field,
// the poll interval in seconds, the sample count, then that many direction|speed|extra triples
// (at most 20 are kept). `out` changes only when the reply is accepted.
struct CompactReply {
    std::string temperature;
    std::string gustDirection;
    std::string gustSpeed;
    std::string high;
    std::string low;
    int pollIntervalSeconds = 0;
    int count = 0;
    struct Sample {
        float direction = 0;
        std::string speed;
        std::string extra;
    };
    std::vector<Sample> samples;
};
bool ParseCompactData(std::string_view reply, CompactReply& out);

// "N", "NNE", ... "NNW" for a direction in degrees (any integer, negative too).
const char* CompassPoint(int degrees);

} // namespace data
