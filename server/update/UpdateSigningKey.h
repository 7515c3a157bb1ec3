#pragma once

#include <string_view>

namespace vederiv {

// The private half (Ed25519 seed, 32 raw bytes) of the update key whose public half the
// program has built in. It is a key for the reference service and tests only: a release build
// of the program must carry its publisher's own public key instead.
std::string_view UpdateSigningSeed();

} // namespace vederiv
