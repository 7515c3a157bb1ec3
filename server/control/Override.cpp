#include "server/control/Override.h"

#include <charconv>

namespace vederiv {

namespace {

std::optional<long long> parseWhole(const std::string& text, long long min, long long max) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || value < min || value > max)
        return std::nullopt;
    return value;
}

constexpr std::size_t kMaxBody = std::size_t{64} << 20;

ParsedOverride refuse(std::string why) {
    return ParsedOverride{std::nullopt, std::move(why)};
}

} // namespace

ParsedOverride parseOverrideForm(const QueryFields& form) {
    OverrideOrder order;
    bool haveKind = false;
    for (const auto& [name, value] : form) {
        if (name == "kind") {
            auto kind = kindFromName(value);
            if (!kind)
                return refuse("unknown kind: " + value);
            order.kind = *kind;
            haveKind = true;
        } else if (name == "body") {
            order.override.body = value;
        } else if (name == "repeat") {
            // A form carries at most a few kilobytes: long replies are a short body repeated.
            auto repeat = parseWhole(value, 1, 1LL << 24);
            if (!repeat)
                return refuse("repeat must be 1 to 16777216");
            order.override.repeat = static_cast<std::size_t>(*repeat);
        } else if (name == "status") {
            auto status = parseWhole(value, 100, 599);
            if (!status)
                return refuse("status must be 100 to 599");
            order.override.status = static_cast<int>(*status);
        } else if (name == "delay_ms") {
            auto delay = parseWhole(value, 0, 3600000);
            if (!delay)
                return refuse("delay_ms must be 0 to 3600000");
            order.override.delayMs = static_cast<int>(*delay);
        } else if (name == "hang") {
            auto hang = parseWhole(value, 0, 1);
            if (!hang)
                return refuse("hang must be 0 or 1");
            order.override.hang = *hang == 1;
        } else if (name == "truncate") {
            auto bytes = parseWhole(value, 0, 1LL << 40);
            if (!bytes)
                return refuse("truncate must be a byte count");
            order.override.truncateBytes = static_cast<std::size_t>(*bytes);
        } else if (name == "times") {
            auto times = parseWhole(value, 1, 1LL << 30);
            if (!times)
                return refuse("times must be at least 1");
            order.override.times = static_cast<int>(*times);
        } else {
            return refuse("unknown field: " + name);
        }
    }
    if (!haveKind)
        return refuse("kind is missing");
    if (order.override.body && order.override.body->size() * order.override.repeat > kMaxBody)
        return refuse("body times repeat must stay within 64 MiB");
    return ParsedOverride{order, {}};
}

} // namespace vederiv
