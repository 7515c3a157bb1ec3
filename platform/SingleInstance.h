#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

// One message handed from a second start to the running copy.
struct HandOverMessage {
    uint32_t msg = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    bool operator==(const HandOverMessage&) const = default;
};

// Wire form: one line "MSG <msg> <wParam> <lParam>\n", answered by "OK\n" once queued.
std::string FormatHandOver(const HandOverMessage& message);
std::optional<HandOverMessage> ParseHandOver(std::string_view line);

// Decides which copy of the program runs and carries messages from later starts to it.
// A lock file held with flock decides (the kernel drops it when a copy dies, so a stale
// socket is simply replaced); the running copy listens on a Unix socket beside it, in a
// folder only this user can enter, and serves only peers of the same user.
//
// Wire: the later start sends one line per message and waits for the answer to each: "OK" once
// queued for the program, "ENDING" when the running copy is on its way out and takes nothing
// any more, or "REFUSED" for a line it does not take. After any answer but "OK" the connection
// is closed.
//
// One thread serves every peer at once (at most kMaxPeers; a new one pushes out the oldest),
// each within kPeerTimeoutMs from its connection: a peer that says nothing holds up nobody.
class SingleInstance {
public:
    enum class Role { Primary, Secondary, Failed };
    enum class HandOverResult {
        Taken,  // every message was taken
        Ending, // the running copy is ending (it said so, or closed before taking anything)
        Failed, // anything else: refused, or no answer in time
    };
    enum class Delivery {
        Queued,  // taken: the program handles it in its own time
        Refused, // not something a later start sends
        Ending,  // nobody is left to take it
    };
    // Called on the serving thread for each message with its place in the connection (0 for
    // the first). It queues the message and returns at once: every peer waits on this thread.
    using Deliver = std::function<Delivery(const HandOverMessage&, int position)>;
    // Called on the serving thread with each line that was dropped: malformed, over-long or
    // refused.
    using Dropped = std::function<void(const std::string& line)>;

    explicit SingleInstance(std::string folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    static std::string defaultFolder(); // RuntimeDir()/nimbolt

    // Primary: this copy holds the lock and listens. Secondary: connected to the running
    // copy. Failed: neither within the time (error() says why). May be asked again after a
    // hand-over that found the running copy ending.
    Role claim(int timeoutMs = 10000);
    const std::string& error() const { return error_; }

    // Secondary: send the messages in order, each waiting for its answer.
    HandOverResult handOver(const std::vector<HandOverMessage>& messages, int timeoutMs = 30000);

    // Primary: serve connections on a thread of its own.
    void serve(Deliver deliver, Dropped dropped = {});
    // Primary, from any thread and without waiting: every later message is answered "ENDING"
    // and delivered to nobody. The lock stays held until this object goes.
    void refuseHandOvers() { ending_ = true; }
    // Ends the serving thread and closes the socket; the lock stays held until this object goes.
    void stopServing();

    static constexpr size_t kMaxLineBytes = 128;
    static constexpr int kMaxMessagesPerPeer = 8;
    static constexpr int kMaxPeers = 32;
    static constexpr int kPeerTimeoutMs = 2000; // for the whole conversation

private:
    struct Peer;

    bool preparedFolder();
    bool listen();
    void serveLoop();
    void acceptPeers(std::vector<Peer>& peers);
    bool takeInput(Peer& peer);
    bool answer(Peer& peer, const std::string& line);

    std::string folder_;
    std::string lockPath_;
    std::string socketPath_;
    std::string error_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    int clientFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    Deliver deliver_;
    Dropped dropped_;
    std::atomic<bool> ending_{false};
    std::thread server_;
};

} // namespace platform
