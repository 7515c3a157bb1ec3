#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace vederiv {

// The largest body taken from the upstream: far above any reply of the API, and a bound on
// what one exchange may cost the service.
inline constexpr std::size_t kMaxReplyBytes = 2 * 1024 * 1024;

// What the service keeps of one reply of its upstream: read once when the reply arrives (or is
// found on disk), then used at any later moment without reading the body again.
struct ReadReply {
    virtual ~ReadReply() = default;
};

// Reads a body; empty when the body cannot be used at all (not JSON, too large, too deep).
using ReplyReader = std::function<std::shared_ptr<const ReadReply>(std::string_view body)>;

} // namespace vederiv
