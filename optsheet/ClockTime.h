#pragma once

namespace optsheet {

// A time of day as the time controls hold it and the store keeps it (hour, minute, second).
struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool valid() const {
        return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
    }
    // A stored time the controls cannot hold is shown (and so written back) as `fallback`.
    ClockTime orIfInvalid(ClockTime fallback) const { return valid() ? *this : fallback; }
    friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

constexpr ClockTime kQuietStart{22, 0, 0};
constexpr ClockTime kQuietEnd{7, 59, 0};

} // namespace optsheet
