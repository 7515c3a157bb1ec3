#include "server/control/RequestLog.h"

namespace vederiv {

void RequestLog::record(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
    while (lines_.size() > capacity_)
        lines_.pop_front();
}

std::string RequestLog::text() const {
    std::lock_guard lock(mutex_);
    std::string out;
    for (const auto& line : lines_) {
        out += line;
        out += '\n';
    }
    return out;
}

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace vederiv
