#pragma once

#include "platform/EventLoop.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace testing_support {

// A message target that remembers what it received (a stand-in for the main window).
class RecordingTarget : public platform::MessageTarget {
public:
    struct Received {
        uint32_t msg;
        uintptr_t wParam;
        intptr_t lParam;
        int64_t atMs;
    };

    explicit RecordingTarget(platform::EventLoop& loop) : loop_(loop), id(loop, this) {}

    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override {
        log.push_back({msg, wParam, lParam, loop_.clock().nowMs()});
        if (onMessage)
            onMessage(msg, wParam);
        return static_cast<intptr_t>(wParam) + lParam;
    }
    // The message numbers received, in order.
    std::vector<uint32_t> ids() const {
        std::vector<uint32_t> out;
        for (const auto& r : log)
            out.push_back(r.msg);
        return out;
    }
    size_t count(uint32_t msg) const {
        size_t n = 0;
        for (const auto& r : log)
            n += r.msg == msg;
        return n;
    }
    size_t count(uint32_t msg, uintptr_t wParam) const {
        size_t n = 0;
        for (const auto& r : log)
            n += r.msg == msg && r.wParam == wParam;
        return n;
    }

    platform::EventLoop& loop_;
    platform::TargetHandle id;
    std::vector<Received> log;
    std::function<void(uint32_t, uintptr_t)> onMessage;
};

} // namespace testing_support
