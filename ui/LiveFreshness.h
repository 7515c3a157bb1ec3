#pragma once

#include <cstdint>

namespace ui {

// Whether the live data on show are still live. They stop being so when a live exchange
// fails, when the connection is lost, or when nothing new came for the refresh period and a
// margin; the next data make them live again.
class LiveFreshness {
public:
    static constexpr int64_t kMarginMs = 60000;

    // New live data, at this monotonic time.
    void Arrived(int64_t nowMs) {
        lastMs_ = nowMs;
        seen_ = true;
        stale_ = false;
    }
    // The data shown stop being live: true when that is news (they were shown as live).
    bool Lost() {
        if (!seen_ || stale_)
            return false;
        stale_ = true;
        return true;
    }
    // How long until the data are overdue with this refresh period: 0 when they are.
    int64_t DueInMs(int64_t nowMs, int64_t periodMs) const;

    bool stale() const { return stale_; }
    bool seen() const { return seen_; }

private:
    int64_t lastMs_ = 0;
    bool seen_ = false; // live data came in this run
    bool stale_ = false;
};

} // namespace ui
