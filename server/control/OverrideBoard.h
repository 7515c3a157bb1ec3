#pragma once

#include "server/control/Override.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>

namespace vederiv {

// The overrides waiting per request kind. Each kind's overrides serve requests in the order
// they were added; one with a count is dropped when its count is used up, one without stays.
class OverrideBoard {
public:
    void add(const OverrideOrder& order);
    std::optional<Override> take(RequestKind kind); // consumes one use of the front override
    void clear(); // also counts as a reset: requests held by a hang are let go
    unsigned resets() const;

private:
    mutable std::mutex mutex_;
    unsigned resets_ = 0;
    std::map<RequestKind, std::deque<Override>> queues_;
};

} // namespace vederiv
