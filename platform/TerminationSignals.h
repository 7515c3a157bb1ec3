#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace platform {

// Turns SIGTERM and SIGINT into a call on a thread of its own (the program posts its
// end-session request from there). Block() must run before any other thread starts.
class TerminationSignals {
public:
    static void Block();
    explicit TerminationSignals(std::function<void(int)> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace platform
