#pragma once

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
    int signalFd_ = -1; // the blocked signals, readable when one is pending
    int stopFd_ = -1;   // written once by the destructor
    std::thread thread_;
};

} // namespace platform
