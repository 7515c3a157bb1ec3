#include "server/control/OverrideBoard.h"

namespace vederiv {

void OverrideBoard::add(const OverrideOrder& order) {
    std::lock_guard lock(mutex_);
    queues_[order.kind].push_back(order.override);
}

std::optional<Override> OverrideBoard::take(RequestKind kind) {
    std::lock_guard lock(mutex_);
    auto found = queues_.find(kind);
    if (found == queues_.end() || found->second.empty())
        return std::nullopt;
    auto& queue = found->second;
    Override served = queue.front();
    if (queue.front().times && --*queue.front().times <= 0)
        queue.pop_front();
    return served;
}

void OverrideBoard::clear() {
    std::lock_guard lock(mutex_);
    queues_.clear();
    ++resets_;
}

unsigned OverrideBoard::resets() const {
    std::lock_guard lock(mutex_);
    return resets_;
}

} // namespace vederiv
