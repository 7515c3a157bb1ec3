/*
 * Deterministic noise built only from integer hashing, with no state between calls. seedOf hashes
 * a text, channelSeed derives one seed per quantity, and knotValue hashes a seed and an integer
 * knot to a value. smoothNoise then eases between the values at the two knots around x.
 */
#include "server/model/SmoothNoise.h"

#include <cmath>

namespace vederiv {

namespace {

std::uint64_t mix(std::uint64_t value) {
    // splitmix64 finaliser
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

} // namespace

std::uint64_t seedOf(std::string_view text) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ULL;
    }
    return hash;
}

std::uint64_t channelSeed(std::uint64_t placeSeed, std::uint64_t channel) {
    return mix(placeSeed ^ mix(channel));
}

double knotValue(std::uint64_t seed, std::int64_t knot) {
    std::uint64_t bits = mix(seed ^ mix(static_cast<std::uint64_t>(knot)));
    // Keeps the top 53 bits and scales them, so the result lies in [-1, 1).
    return static_cast<double>(bits >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

double smoothNoise(std::uint64_t seed, double x) {
    double base = std::floor(x);
    double fraction = x - base;
    auto knot = static_cast<std::int64_t>(base);
    // The ease is 3f² − 2f³: 0 at f = 0, 0.5 at f = 0.5, 1 at f = 1, with zero slope at both
    // knots. The result therefore stays between a and b.
    double ease = fraction * fraction * (3.0 - 2.0 * fraction);
    double a = knotValue(seed, knot);
    double b = knotValue(seed, knot + 1);
    return a + (b - a) * ease;
}

} // namespace vederiv
