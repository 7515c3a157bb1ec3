#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace data {

constexpr const char* kWarningMagic = "839";
constexpr size_t kWarningReplyBytes = 512;
constexpr int kMaxWarnings = 10;

struct WarningList {
    int intervalSeconds = 60;
    int count = 0;
    std::array<int, kMaxWarnings> ids{};
    std::array<int, kMaxWarnings> types{};
    std::array<int64_t, kMaxWarnings> expiry{}; // seconds since 1970
};

// "839|interval|count|id|type|expiry|..." with at most ten warnings. Any reply that gets past
// the tag clears `held` first; it is filled only when the whole reply is accepted.
bool ParseWarnings(std::string_view reply, WarningList& held);

} // namespace data
