#include "platform/TerminationSignals.h"

#include <csignal>
#include <ctime>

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
    thread_ = std::thread([this, onSignal = std::move(onSignal)] {
        const sigset_t set = terminationSet();
        const timespec slice{0, 200 * 1000 * 1000};
        while (!stop_) {
            int signal = sigtimedwait(&set, nullptr, &slice);
            if (signal > 0)
                onSignal(signal);
        }
    });
}

TerminationSignals::~TerminationSignals() {
    stop_ = true;
    thread_.join();
}

} // namespace platform
