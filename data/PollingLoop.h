#pragma once

#include "platform/EventLoop.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace data {

constexpr uint32_t kMsgCompactData = 32899;   // 0x8083: the parser accepted a poll's reply
constexpr uint32_t kMsgPollingFailed = 32900; // 0x8084: an exchange failed; the loop ended
constexpr uint32_t kMsgPollingEnded = 32914;  // 0x8092: the loop has ended, for any reason

constexpr int kPollReplyMax = 1000; // bytes of each reply handed to the parser
constexpr uint32_t kPollConnectTimeoutMs = 1500;

// The loop's run flag. Clearing it also wakes the worker from its wait between polls, so the
// worker can block for the whole interval instead of looking at the flag again and again.
class RunFlag {
public:
    explicit RunFlag(int value) : value_(value) {}
    RunFlag& operator=(int value) {
        store(value);
        return *this;
    }
    void store(int value) {
        {
            std::lock_guard lock(mutex_);
            value_.store(value);
        }
        changed_.notify_all();
    }
    int load() const { return value_.load(); }
    operator int() const { return load(); }
    // Blocks for up to `ms` of real time while the flag stays set.
    void waitWhileSet(int64_t ms) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return value_ == 0; });
    }

private:
    std::atomic<int> value_;
    std::mutex mutex_;
    std::condition_variable changed_;
};

// Shared by the live object (UI thread) and its polling worker. The object sets
// `pollIntervalMs` and clears `running` to stop the loop; the worker sets `finished` last.
struct PollingFlags {
    RunFlag running{0};
    std::atomic<int> finished{1};
    std::atomic<int> pollIntervalMs{1000};
};

// What the live object hands its polling loop.
struct PollingOrder {
    std::string url;               // fixed for the life of the loop; its port is honoured
    platform::TargetId target = 0; // the object's window: receives 32899 and 32900
    // Runs on the worker with each reply (at most kPollReplyMax bytes; the parser may cut it up
    // in place); true when the reply was accepted.
    std::function<bool(std::string& reply)> parser;
    uint32_t connectTimeoutMs = kPollConnectTimeoutMs;
};

// The live object's long-running exchange loop, on one reused connection: GET the URL, hand the
// reply to the parser, post 32899 when it accepted, wait `pollIntervalMs` (leaving early when
// `running` is cleared), again. A failed exchange (no reply, empty body, stall, a proxy that
// keeps refusing) ends the loop with 32900. At the end `running` is 0 and `finished` 1, and
// then 32914 tells the owner that a new loop may start.
// Returns 0 when stopped by the owner, 1 on failure.
int RunPollingLoop(const PollingOrder& order, const std::shared_ptr<PollingFlags>& flags,
                   platform::EventLoop& loop);

// Sets `running` and clears `finished`, then runs RunPollingLoop on a worker at normal priority.
platform::Worker StartPollingLoop(PollingOrder order, std::shared_ptr<PollingFlags> flags,
                                  platform::EventLoop& loop);

} // namespace data
