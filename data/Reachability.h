#pragma once

#include <cstdint>
#include <string>

namespace data {

constexpr uint32_t kReachabilityTimeoutMs = 15000;

// Whether the web site of `url` answers: a HEAD request for the root of its host (any reply
// counts), through the configured proxy, with the autodial guard around it (autodial stays
// suspended unless AutodialAllowed()). Blocks for at most `timeoutMs`.
bool CheckInternetReachable(const std::string& url, uint32_t timeoutMs = kReachabilityTimeoutMs);

} // namespace data
