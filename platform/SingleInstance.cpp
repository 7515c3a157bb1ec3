#include "platform/SingleInstance.h"

#include "platform/EventLoop.h"

#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

template <typename T> bool parseNumber(std::string_view text, T& out) {
    if (text.empty())
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

int64_t monoMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool fillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

enum class LineRead { Line, TooLong, TimedOut, Closed };

// Reads one line of at most `cap` bytes.
LineRead readLine(int fd, std::string& line, size_t cap, int timeoutMs) {
    line.clear();
    const int64_t deadline = monoMs() + timeoutMs;
    for (;;) {
        int left = static_cast<int>(deadline - monoMs());
        if (left <= 0)
            return LineRead::TimedOut;
        pollfd p{fd, POLLIN, 0};
        int r = poll(&p, 1, left);
        if (r < 0 && errno == EINTR)
            continue;
        if (r == 0)
            return LineRead::TimedOut;
        if (r < 0)
            return LineRead::Closed;
        char c;
        ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return LineRead::Closed;
        if (c == '\n')
            return LineRead::Line;
        if (line.size() >= cap)
            return LineRead::TooLong;
        line += c;
    }
}

// A line from another process, fit for a log: control characters and other bytes outside
// printable ASCII become '?'.
std::string printable(std::string line) {
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            c = '?';
    return line;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::string FormatHandOver(const HandOverMessage& m) {
    return "MSG " + std::to_string(m.msg) + " " + std::to_string(m.wParam) + " " +
           std::to_string(m.lParam) + "\n";
}

std::optional<HandOverMessage> ParseHandOver(std::string_view line) {
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (line.substr(0, 4) != "MSG ")
        return std::nullopt;
    line.remove_prefix(4);
    std::string_view parts[3];
    for (int i = 0; i < 3; ++i) {
        auto space = line.find(' ');
        if (i < 2 && space == std::string_view::npos)
            return std::nullopt;
        parts[i] = i < 2 ? line.substr(0, space) : line;
        if (i < 2)
            line.remove_prefix(space + 1);
    }
    HandOverMessage m;
    if (!parseNumber(parts[0], m.msg) || !parseNumber(parts[1], m.wParam) ||
        !parseNumber(parts[2], m.lParam))
        return std::nullopt;
    return m;
}

SingleInstance::SingleInstance(std::string folder)
    : folder_(std::move(folder)), lockPath_(folder_ + "/instance.lock"),
      socketPath_(folder_ + "/instance.sock") {}

SingleInstance::~SingleInstance() {
    stopServing(); // closes and removes the socket while the lock is still held
    if (clientFd_ >= 0)
        ::close(clientFd_);
    if (lockFd_ >= 0)
        ::close(lockFd_); // releases the lock
}

std::string SingleInstance::defaultFolder() {
    return RuntimeDir() + "/nimbolt";
}

bool SingleInstance::preparedFolder() {
    if (!MakeDirs(folder_, 0700)) {
        error_ = "cannot create " + folder_ +
                 " (set XDG_RUNTIME_DIR to a folder of your own where it can be created)";
        return false;
    }
    struct stat st {};
    if (lstat(folder_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        error_ = folder_ +
                 " is not a folder of this user (remove it, or set XDG_RUNTIME_DIR to a folder "
                 "only you can use)";
        return false;
    }
    if ((st.st_mode & 0077) != 0 && chmod(folder_.c_str(), 0700) != 0) {
        error_ = "cannot make " + folder_ + " private";
        return false;
    }
    return true;
}

SingleInstance::Role SingleInstance::claim(int timeoutMs) {
    if (clientFd_ >= 0) { // asked again after a hand-over the running copy did not take
        ::close(clientFd_);
        clientFd_ = -1;
    }
    if (lockFd_ < 0) {
        if (!preparedFolder())
            return Role::Failed;
        lockFd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lockFd_ < 0) {
            error_ = "cannot open " + lockPath_ + ": " + std::strerror(errno);
            return Role::Failed;
        }
    }
    sockaddr_un addr{};
    if (!fillAddress(socketPath_, addr)) {
        error_ = "socket path too long: " + socketPath_;
        return Role::Failed;
    }
    const int64_t deadline = monoMs() + timeoutMs;
    for (;;) {
        if (flock(lockFd_, LOCK_EX | LOCK_NB) == 0)
            return listen() ? Role::Primary : Role::Failed;
        // Another copy holds the lock: reach it (it may still be setting up its socket, or be
        // ending, with its socket already gone).
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            clientFd_ = fd;
            return Role::Secondary;
        }
        if (fd >= 0)
            ::close(fd);
        if (monoMs() >= deadline) {
            error_ = "the running copy does not answer on " + socketPath_;
            return Role::Failed;
        }
        usleep(20000);
    }
}

bool SingleInstance::listen() {
    // We run. Whatever socket is left belongs to a copy that died.
    sockaddr_un addr{};
    fillAddress(socketPath_, addr);
    ::unlink(socketPath_.c_str());
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 64) != 0) {
        error_ = "cannot listen on " + socketPath_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

SingleInstance::HandOverResult
SingleInstance::handOver(const std::vector<HandOverMessage>& messages, int timeoutMs) {
    if (clientFd_ < 0)
        return HandOverResult::Failed;
    for (size_t i = 0; i < messages.size(); ++i) {
        const bool first = i == 0;
        if (!writeAll(clientFd_, FormatHandOver(messages[i])))
            return first ? HandOverResult::Ending : HandOverResult::Failed;
        std::string answer;
        const LineRead read = readLine(clientFd_, answer, kMaxLineBytes, timeoutMs);
        if (read == LineRead::Line && answer == "OK")
            continue;
        if (read == LineRead::Line && answer == "ENDING")
            return HandOverResult::Ending;
        // Closed before it took anything: the copy went away (or is going) under us.
        if (first && read == LineRead::Closed)
            return HandOverResult::Ending;
        return HandOverResult::Failed;
    }
    return HandOverResult::Taken;
}

void SingleInstance::serve(Deliver deliver, Dropped dropped) {
    if (listenFd_ < 0 || server_.joinable())
        return;
    deliver_ = std::move(deliver);
    dropped_ = std::move(dropped);
    if (pipe2(wakePipe_, O_CLOEXEC) != 0)
        return;
    server_ = std::thread([this] {
        NameCurrentThread("instance");
        serveLoop();
    });
}

void SingleInstance::stopServing() {
    if (server_.joinable()) {
        char c = 'x';
        (void)!::write(wakePipe_[1], &c, 1);
        server_.join();
        ::close(wakePipe_[0]);
        ::close(wakePipe_[1]);
        wakePipe_[0] = wakePipe_[1] = -1;
    }
    // Later starts find no socket and wait for the lock, which goes with this object.
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        ::unlink(socketPath_.c_str());
    }
}

struct SingleInstance::Peer {
    int fd = -1;
    int64_t deadline = 0; // dropped then, whatever it has said so far
    std::string pending;  // bytes after the last whole line
    int messages = 0;     // taken so far
};

void SingleInstance::serveLoop() {
    std::vector<Peer> peers;
    std::vector<pollfd> fds;
    for (;;) {
        fds.assign({{wakePipe_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}});
        int64_t nextDeadline = -1;
        for (const Peer& peer : peers) {
            fds.push_back({peer.fd, POLLIN, 0});
            if (nextDeadline < 0 || peer.deadline < nextDeadline)
                nextDeadline = peer.deadline;
        }
        const int timeout =
            nextDeadline < 0 ? -1 : static_cast<int>(std::max<int64_t>(0, nextDeadline - monoMs()));
        const int r = poll(fds.data(), fds.size(), timeout);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 || (fds[0].revents & POLLIN))
            break;
        // Back to front, so that dropping a peer leaves the places of those still to look at.
        const int64_t now = monoMs();
        for (size_t i = peers.size(); i-- > 0;) {
            bool keep = fds[2 + i].revents == 0 || takeInput(peers[i]);
            if (keep && now >= peers[i].deadline)
                keep = false; // said too little in its time
            if (!keep) {
                ::close(peers[i].fd);
                peers.erase(peers.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if (fds[1].revents & POLLIN)
            acceptPeers(peers);
    }
    for (const Peer& peer : peers)
        ::close(peer.fd);
}

void SingleInstance::acceptPeers(std::vector<Peer>& peers) {
    // A few per round, so that peers already in keep being read during a flood.
    for (int i = 0; i < 8; ++i) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return; // none left (the listening socket does not block), or a failed one
        ucred cred{};
        socklen_t len = sizeof cred;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != getuid()) {
            ::close(fd); // only this user's own starts may steer the program
            continue;
        }
        if (peers.size() >= static_cast<size_t>(kMaxPeers)) {
            // Full: the oldest has had the longest to speak.
            ::close(peers.front().fd);
            peers.erase(peers.begin());
        }
        peers.push_back({fd, monoMs() + kPeerTimeoutMs, {}, 0});
    }
}

// Reads what the peer sent and answers each whole line; false once the conversation is over.
bool SingleInstance::takeInput(Peer& peer) {
    char buffer[256];
    const ssize_t n = ::recv(peer.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return true;
    if (n <= 0)
        return false; // closed, or reset
    peer.pending.append(buffer, static_cast<size_t>(n));
    for (;;) {
        const size_t end = peer.pending.find('\n');
        const size_t lineBytes = end == std::string::npos ? peer.pending.size() : end;
        if (lineBytes > kMaxLineBytes) {
            if (dropped_)
                dropped_(printable(peer.pending.substr(0, 40)) + "... (too long)");
            return false;
        }
        if (end == std::string::npos)
            return true; // the rest of the line is still on its way
        const std::string line = peer.pending.substr(0, end);
        peer.pending.erase(0, end + 1);
        if (!answer(peer, line) || ++peer.messages >= kMaxMessagesPerPeer)
            return false;
    }
}

// Answers one line; false when the conversation ends with it.
bool SingleInstance::answer(Peer& peer, const std::string& line) {
    if (ending_) {
        (void)writeAll(peer.fd, "ENDING\n");
        return false;
    }
    const auto message = ParseHandOver(line);
    const Delivery delivery =
        message && deliver_ ? deliver_(*message, peer.messages) : Delivery::Refused;
    if (delivery == Delivery::Ending) {
        (void)writeAll(peer.fd, "ENDING\n");
        return false;
    }
    if (delivery == Delivery::Refused) {
        if (dropped_)
            dropped_(printable(line));
        (void)writeAll(peer.fd, "REFUSED\n");
        return false;
    }
    return writeAll(peer.fd, "OK\n");
}

} // namespace platform
