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

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal)
    : onSignal_(std::move(onSignal)) {
    const sigset_t set = terminationSet();
    signalFd_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    startThread();
}

TerminationSignals::~TerminationSignals() {
    if (loop_)
        loop_->unwatch(watch_);
    stopThread();
    close(signalFd_);
    close(stopFd_);
}

void TerminationSignals::readPending() {
    signalfd_siginfo info{};
    if (read(signalFd_, &info, sizeof info) == sizeof info)
        onSignal_(static_cast<int>(info.ssi_signo));
}

// Blocks until a signal arrives or it is asked to end: an idle program sleeps.
void TerminationSignals::startThread() {
    if (thread_.joinable())
        return;
    thread_ = std::thread([this] {
        NameCurrentThread("signals");
        pollfd fds[2] = {{signalFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        for (;;) {
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[1].revents)
                return;
            if (fds[0].revents & POLLIN)
                readPending();
        }
    });
}

void TerminationSignals::stopThread() {
    if (!thread_.joinable())
        return;
    const uint64_t one = 1;
    // An eventfd write fails only when its counter is full; the thread is waking already.
    (void)!write(stopFd_, &one, sizeof one);
    thread_.join();
    uint64_t count = 0;
    (void)!read(stopFd_, &count, sizeof count);
}

void TerminationSignals::watchOn(EventLoop* loop) {
    if (loop == loop_)
        return;
    if (loop_)
        loop_->unwatch(watch_);
    loop_ = loop;
    watch_ = 0;
    if (!loop_) {
        startThread();
        return;
    }
    stopThread();
    watch_ = loop_->watchReadable(signalFd_, [this] { readPending(); });
}

} // namespace platform
