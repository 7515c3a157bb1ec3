#pragma once

#include "platform/Desktop.h"
#include "platform/EventLoop.h"
#include "platform/TerminationSignals.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

namespace app {

// A termination signal (SIGTERM, SIGINT) ends the program in whatever state it is. With the
// main window up, the window runs its exit sequence (which closes any dialog or menu that is
// open). Before the window exists, or once it has gone, whatever box or dialog is open closes
// and the start gives up (see requested()). A program still running `forceEndAfter` after the
// first signal ends at once: a stuck exit must not outlive what the system allows it.
class ProgramTermination final : private platform::MessageTarget {
public:
    // `desktop` gives the desktop once it exists (nullptr before). A zero `forceEndAfter`
    // never forces the end.
    ProgramTermination(platform::EventLoop& loop, std::function<platform::Desktop*()> desktop,
                       std::chrono::milliseconds forceEndAfter);
    ~ProgramTermination() override;
    ProgramTermination(const ProgramTermination&) = delete;
    ProgramTermination& operator=(const ProgramTermination&) = delete;

    // The main window that runs the exit sequence on a signal; 0 when there is none (any more).
    // A signal that came before the window was set is passed on to it at once. From the loop's
    // thread, which runs the window's loop meanwhile.
    void setWindow(platform::TargetId window);
    // A signal arrived: the start stops where it is.
    bool requested() const { return requested_.load(); }

private:
    void terminate(int signal); // on the signal thread, or the loop's
    intptr_t handleMessage(uint32_t msg, uintptr_t, intptr_t) override;
    void postEndSession();
    void forceEndLater(int signal);

    platform::EventLoop& loop_;
    std::function<platform::Desktop*()> desktop_;
    const std::chrono::milliseconds forceEndAfter_;
    platform::TargetHandle id_;
    std::mutex mutex_;
    platform::TargetId window_ = 0;
    std::atomic<bool> requested_{false};
    bool forcing_ = false;
    platform::TerminationSignals signals_; // last: it calls into the members above
};

} // namespace app
