#pragma once

#include "platform/EventLoop.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace data {

constexpr uint32_t kMsgCompactData = 32899;   // 0x8083: the parser accepted a poll's reply
constexpr uint32_t kMsgPollingFailed = 32900; // 0x8084: an exchange failed; the loop ended
constexpr uint32_t kMsgPollingEnded = 32914;  // 0x8092: the loop has ended, for any reason

constexpr int kPollReplyMax = 1000; // bytes of each reply handed to the parser
constexpr uint32_t kPollConnectTimeoutMs = 1500;

// Shared by the live object (UI thread) and its polling worker. The object sets
// `pollIntervalMs` and clears `running` to stop the loop; the worker sets `finished` last.
struct PollingFlags {
    std::atomic<int> running{0};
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
