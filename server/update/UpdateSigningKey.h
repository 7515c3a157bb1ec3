#pragma once

#include <string_view>

namespace vederiv {

// The private half (Ed25519 seed, 32 raw bytes) of the reference service's update key. It is
// public, so only test builds of the program trust its public half (NIMBOLT_UPDATE_TEST_KEY,
// update/PublisherKey.cpp); a release carries its publisher's own key, or none.
std::string_view UpdateSigningSeed();

} // namespace vederiv
