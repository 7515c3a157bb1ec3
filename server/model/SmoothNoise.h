#pragma once

#include <cstdint>
#include <string_view>

namespace vederiv {

// Stable 64-bit seed of a text (FNV-1a), the same on every platform and run.
std::uint64_t seedOf(std::string_view text);

// A seed for one quantity of one place: the place's seed mixed with a channel number.
std::uint64_t channelSeed(std::uint64_t placeSeed, std::uint64_t channel);

// Deterministic pseudo-random value in [-1, 1] for an integer knot.
double knotValue(std::uint64_t seed, std::int64_t knot);

// Smooth noise in [-1, 1]: knot values at whole x, eased between them (C1-continuous).
double smoothNoise(std::uint64_t seed, double x);

} // namespace vederiv
