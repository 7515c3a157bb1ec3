#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>

namespace platform {

// Time as the program sees it. Timers run on the monotonic millisecond scale; settings and
// replies use wall-clock seconds since 1970. Tests use ManualClock to run hours in milliseconds.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t nowMs() const = 0;       // monotonic milliseconds
    virtual int64_t wallSeconds() const = 0; // seconds since 1970
    virtual bool isManual() const { return false; }

    // Local broken-down time of wallSeconds(), honouring TZ.
    std::tm localTime() const { return toLocal(wallSeconds()); }
    static std::tm toLocal(int64_t seconds);
};

class SystemClock final : public Clock {
public:
    int64_t nowMs() const override;
    int64_t wallSeconds() const override;
};

// A clock that only moves when told to. Wall time moves with the monotonic scale.
class ManualClock final : public Clock {
public:
    // Default start: 2026-06-01 12:00:00 UTC.
    explicit ManualClock(int64_t startWallSeconds = 1780315200) : wallBase_(startWallSeconds) {}

    int64_t nowMs() const override { return nowMs_.load(); }
    int64_t wallSeconds() const override { return wallBase_.load() + nowMs_.load() / 1000; }
    bool isManual() const override { return true; }

    void advanceMs(int64_t ms) { nowMs_ += ms; }
    void setNowMs(int64_t ms) {
        if (ms > nowMs_.load())
            nowMs_.store(ms);
    }
    // Jumps the wall clock (not the timer scale), as a user changing the date would.
    void setWallSeconds(int64_t seconds) { wallBase_.store(seconds - nowMs_.load() / 1000); }

private:
    std::atomic<int64_t> nowMs_{0};
    std::atomic<int64_t> wallBase_;
};

} // namespace platform
