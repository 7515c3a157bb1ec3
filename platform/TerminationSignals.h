#pragma once

#include "platform/EventLoop.h"

#include <functional>
#include <thread>

namespace platform {

// Turns SIGTERM and SIGINT into a call of `onSignal`. Until watchOn() hands them to a loop, a
// thread of its own waits for them, so that a signal is seen whatever the program is doing (a
// start that waits for another copy, an end that is stuck). A loop that runs all along (the
// main window's) reads them itself, without that thread; watchOn(nullptr) takes them back.
// Block() must run before any other thread starts.
class TerminationSignals {
public:
    static void Block();
    explicit TerminationSignals(std::function<void(int)> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // From the loop's thread. A signal that came meanwhile is still read: it stays pending.
    void watchOn(EventLoop* loop);

private:
    void startThread();
    void stopThread();
    void readPending(); // one signal, if any

    std::function<void(int)> onSignal_;
    int signalFd_ = -1; // the blocked signals, readable when one is pending
    int stopFd_ = -1;   // ends the thread
    std::thread thread_;
    EventLoop* loop_ = nullptr;
    EventLoop::WatchId watch_ = 0;
};

} // namespace platform
