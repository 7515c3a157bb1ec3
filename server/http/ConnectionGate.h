#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace vederiv {

// Takes connections off a listening socket on one thread and hands a connection to a worker
// only once its whole request has arrived: a client that connects and sends nothing, or sends
// a byte now and then, holds a slot here (up to a deadline) but never a worker. Connections the
// caller does not admit (another local user's) are closed as they are accepted, and at most
// `maxWaiting` connections wait for their request: a flood costs neither workers nor files.
class ConnectionGate {
public:
    struct Limits {
        // Connections whose request is still arriving; a new one pushes out the oldest.
        std::size_t maxWaiting = 64;
        // Complete requests handed on and not yet finished; beyond it a new one is closed.
        std::size_t maxInWork = 256;
        // From the connection to the end of its request; then it is closed unanswered.
        std::chrono::milliseconds requestDeadline{10000};
        // A request this long is handed on unfinished (the worker reads the rest).
        std::size_t maxPeekBytes = 64 * 1024;
    };
    // Whether an accepted connection may stay (false: closed at once).
    using Admit = std::function<bool(int fd)>;
    // Runs the request of a connection on a worker; it closes the connection when done. The
    // gate calls `done` when it returns.
    using HandOn = std::function<void(int fd, std::function<void()> done)>;

    ConnectionGate(int listenFd, Limits limits, Admit admit, HandOn handOn);
    ~ConnectionGate();
    ConnectionGate(const ConnectionGate&) = delete;
    ConnectionGate& operator=(const ConnectionGate&) = delete;

    // Serves until stop(); closes the connections still waiting when it returns. The listening
    // socket stays the caller's.
    void run();
    void stop(); // from any thread, also before run()

    std::size_t waitingCount() const; // for tests: connections whose request is arriving

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Whether `bytes` (the start of what a client sent) hold a whole HTTP request: the head up to
// the empty line and as many body bytes as its Content-Length says.
bool WholeRequest(const char* bytes, std::size_t size);

} // namespace vederiv
