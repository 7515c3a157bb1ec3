#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

namespace vederiv {

// The requests received, as "METHOD target" lines. Keeps the newest lines only, so an embedded
// service that runs for weeks does not grow without end.
class RequestLog {
public:
    explicit RequestLog(std::size_t capacity = 10000) : capacity_(capacity) {}

    void record(std::string line);
    std::string text() const; // one line each, oldest first, each ended by "\n"
    void clear();

private:
    mutable std::mutex mutex_;
    std::size_t capacity_;
    std::deque<std::string> lines_;
};

} // namespace vederiv
