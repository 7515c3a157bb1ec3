#include "app/ProgramTermination.h"

#include "platform/Messages.h"
#include "platform/Trace.h"
#include "ui/AltoviewDlg.h"

#include <cstdio>
#include <thread>
#include <unistd.h>

namespace app {

namespace {
constexpr uint32_t kMsgCloseDialogs = 1;
} // namespace

ProgramTermination::ProgramTermination(platform::EventLoop& loop,
                                       std::function<platform::Desktop*()> desktop,
                                       std::chrono::milliseconds forceEndAfter)
    : loop_(loop), desktop_(std::move(desktop)), forceEndAfter_(forceEndAfter), id_(loop, this),
      signals_([this](int signal) { terminate(signal); }) {}

ProgramTermination::~ProgramTermination() = default;

void ProgramTermination::setWindow(platform::TargetId window) {
    {
        std::lock_guard lock(mutex_);
        window_ = window;
        if (window_ && requested_)
            postEndSession();
    }
    // While the window runs, its loop reads the signals: it serves them whatever is open, and
    // the program needs no thread to wait for them. Before and after, a thread does.
    signals_.watchOn(window ? &loop_ : nullptr);
}

void ProgramTermination::terminate(int signal) {
    platform::Trace("termination: signal " + std::to_string(signal));
    std::lock_guard lock(mutex_);
    requested_ = true;
    if (window_)
        postEndSession();
    else
        loop_.post(id_, kMsgCloseDialogs);
    forceEndLater(signal);
}

// The desktop's request to end the session: the window's exit sequence, without waiting long
// for fetches that still run.
void ProgramTermination::postEndSession() {
    loop_.post(window_, platform::kMsgEndSession, 1, ui::kEndSessionCloseApp);
}

void ProgramTermination::forceEndLater(int signal) {
    if (forcing_ || forceEndAfter_.count() <= 0)
        return;
    forcing_ = true;
    // Detached: it outlives this object, and the process ends before it wakes unless stuck.
    std::thread([after = forceEndAfter_, signal] {
        platform::NameCurrentThread("force-end");
        std::this_thread::sleep_for(after);
        std::fprintf(stderr, "Nimbolt: still running %lld ms after signal %d; ending now\n",
                     static_cast<long long>(after.count()), signal);
        platform::Trace("termination: forced end");
        _exit(1);
    }).detach();
}

intptr_t ProgramTermination::handleMessage(uint32_t msg, uintptr_t, intptr_t) {
    // No window: a box or dialog of the start (the store's, the server address's) closes, and
    // the start, seeing requested(), goes no further.
    if (msg == kMsgCloseDialogs)
        if (platform::Desktop* desktop = desktop_ ? desktop_() : nullptr)
            desktop->closeModalDialogs();
    return 0;
}

} // namespace app
