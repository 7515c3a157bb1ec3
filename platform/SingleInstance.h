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

// Wire form: one line "MSG <msg> <wParam> <lParam>\n", answered by "OK\n" once handled.
std::string FormatHandOver(const HandOverMessage& message);
std::optional<HandOverMessage> ParseHandOver(std::string_view line);

// Decides which copy of the program runs and carries messages from later starts to it.
// A lock file held with flock decides (the kernel drops it when a copy dies, so a stale
// socket is simply replaced); the running copy listens on a Unix socket beside it, in a
// folder only this user can enter, and serves only peers of the same user.
class SingleInstance {
public:
    enum class Role { Primary, Secondary, Failed };

    explicit SingleInstance(std::string folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    static std::string defaultFolder(); // $XDG_RUNTIME_DIR/nimbolt

    // Primary: this copy holds the lock and listens. Secondary: connected to the running
    // copy. Failed: neither within the time (error() says why).
    Role claim(int timeoutMs = 10000);
    const std::string& error() const { return error_; }

    // Secondary: send the messages in order, each waiting for its acknowledgement.
    bool handOver(const std::vector<HandOverMessage>& messages, int timeoutMs = 30000);

    // Primary: serve connections on a thread of its own. `deliver` is called on that thread
    // for each message and must return once the message was handled.
    void serve(std::function<void(const HandOverMessage&)> deliver);
    void stopServing();

    static constexpr size_t kMaxLineBytes = 128;
    static constexpr int kMaxMessagesPerPeer = 8;
    static constexpr int kPeerTimeoutMs = 2000;

private:
    bool preparedFolder();
    void serveLoop();
    void servePeer(int fd);

    std::string folder_;
    std::string lockPath_;
    std::string socketPath_;
    std::string error_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    int clientFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::function<void(const HandOverMessage&)> deliver_;
    std::thread server_;
};

} // namespace platform
