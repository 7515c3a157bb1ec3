#include "platform/TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace platform {

namespace {
sigset_t terminationSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}
} // namespace

void TerminationSignals::Block() {
    sigset_t set = terminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal) {
    const sigset_t set = terminationSet();
    signalFd_ = signalfd(-1, &set, SFD_CLOEXEC);
    stopFd_ = eventfd(0, EFD_CLOEXEC);
    // Blocks until a signal arrives or the destructor asks it to end: an idle program sleeps.
    thread_ = std::thread([this, onSignal = std::move(onSignal)] {
        pollfd fds[2] = {{signalFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        for (;;) {
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[1].revents)
                return;
            signalfd_siginfo info{};
            if ((fds[0].revents & POLLIN) && read(signalFd_, &info, sizeof info) == sizeof info)
                onSignal(static_cast<int>(info.ssi_signo));
        }
    });
}

TerminationSignals::~TerminationSignals() {
    const uint64_t one = 1;
    if (write(stopFd_, &one, sizeof one) != sizeof one) {
        // An eventfd write fails only when its counter is full; the thread is waking already.
    }
    thread_.join();
    close(signalFd_);
    close(stopFd_);
}

} // namespace platform
