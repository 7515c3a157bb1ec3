#pragma once

#include <array>
#include <optional>
#include <string>

namespace data {

// Wind samples for the animated compass: either one sample from the full observation or the
// list a compact reply brings.
struct CLiveSamples {
    static constexpr int kMaxSamples = 20;

    int fromFullRecord = 1; // 1: rebuild from the next full observation
    int count = 0;
    int intervalMs = 1; // the compass steps through the samples every intervalMs / count ms
    std::array<std::string, kMaxSamples> sampleSpeeds;
    // Compass degrees the wind comes from; none when the reading has no direction, and the
    // compass then shows no arrow rather than one pointing north.
    std::array<std::optional<float>, kMaxSamples> sampleDirections{};
    std::array<std::string, kMaxSamples> sampleExtras;
};

} // namespace data
