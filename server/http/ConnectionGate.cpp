#include "server/http/ConnectionGate.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vederiv {

namespace {

using Clock = std::chrono::steady_clock;

// After running out of files, accepting waits this long: the connections already open end
// meanwhile, and the loop does not spin on a socket it cannot take from.
constexpr std::chrono::milliseconds kAcceptPause{100};
// Connections taken per turn, so that deadlines and waiting requests are not starved.
constexpr int kAcceptsPerTurn = 128;

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// The length a head announces for its body: 0 without Content-Length; nullopt when it cannot
// be told (a chunked body, a number that does not read), so the request is handed on as it is.
std::optional<std::size_t> announcedBodyLength(std::string_view head) {
    std::size_t length = 0;
    std::size_t start = head.find('\n');
    while (start != std::string_view::npos && start + 1 < head.size()) {
        const std::size_t end = head.find('\n', start + 1);
        std::string_view line = head.substr(
            start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1);
        if (startsWithIgnoringCase(line, "transfer-encoding:"))
            return std::nullopt;
        if (startsWithIgnoringCase(line, "content-length:")) {
            line.remove_prefix(15);
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
                line.remove_prefix(1);
            auto [at, error] = std::from_chars(line.data(), line.data() + line.size(), length);
            if (error != std::errc())
                return std::nullopt;
            (void)at;
        }
        start = end;
    }
    return length;
}

} // namespace

bool WholeRequest(const char* bytes, std::size_t size) {
    const std::string_view text(bytes, size);
    std::size_t headEnd = text.find("\n\r\n");
    std::size_t bodyStart = headEnd == std::string_view::npos ? headEnd : headEnd + 3;
    if (const std::size_t bare = text.find("\n\n");
        bare != std::string_view::npos && (headEnd == std::string_view::npos || bare < headEnd))
        bodyStart = bare + 2;
    if (bodyStart == std::string_view::npos)
        return false;
    const auto body = announcedBodyLength(text.substr(0, bodyStart));
    return !body || size - bodyStart >= *body;
}

struct ConnectionGate::State {
    struct Waiting {
        int fd;
        Clock::time_point deadline;
    };

    int listenFd;
    Limits limits;
    Admit admit;
    HandOn handOn;
    int wakeFd = -1;
    int pollFd = -1;
    std::atomic<bool> stopping{false};
    std::vector<Waiting> waiting; // oldest first; the loop's thread only
    std::atomic<std::size_t> waitingShown{0};
    std::shared_ptr<std::atomic<std::size_t>> inWork =
        std::make_shared<std::atomic<std::size_t>>(0);
    std::vector<char> peekBuffer;
    bool listening = false;
    Clock::time_point acceptAgainAt{};

    void watch(int fd, std::uint32_t events) {
        epoll_event event{};
        event.events = events;
        event.data.fd = fd;
        (void)epoll_ctl(pollFd, EPOLL_CTL_ADD, fd, &event);
    }
    void unwatch(int fd) { (void)epoll_ctl(pollFd, EPOLL_CTL_DEL, fd, nullptr); }

    void drop(int fd) {
        unwatch(fd);
        ::close(fd);
    }

    enum class Arrival { Whole, Partial, Gone };

    // What the client has sent so far, looked at without taking it from the socket.
    Arrival lookAt(int fd) {
        const ssize_t got =
            ::recv(fd, peekBuffer.data(), peekBuffer.size(), MSG_PEEK | MSG_DONTWAIT);
        if (got == 0)
            return Arrival::Gone; // closed before saying anything
        if (got < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Arrival::Partial
                                                                             : Arrival::Gone;
        if (static_cast<std::size_t>(got) == peekBuffer.size() ||
            WholeRequest(peekBuffer.data(), static_cast<std::size_t>(got)))
            return Arrival::Whole;
        return Arrival::Partial;
    }

    void handOnOrDrop(int fd) {
        unwatch(fd);
        if (inWork->load() >= limits.maxInWork) {
            ::close(fd);
            return;
        }
        ++*inWork;
        handOn(fd, [count = inWork] { --*count; });
    }

    void forget(std::size_t index) {
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(index));
        waitingShown = waiting.size();
    }

    // A connection's request arrived further (or its client went).
    void progress(int fd, bool peerClosed) {
        const auto it = std::find_if(waiting.begin(), waiting.end(),
                                     [fd](const Waiting& w) { return w.fd == fd; });
        if (it == waiting.end())
            return;
        const Arrival arrival = lookAt(fd);
        const std::size_t index = static_cast<std::size_t>(it - waiting.begin());
        if (arrival == Arrival::Whole) {
            forget(index);
            handOnOrDrop(fd);
        } else if (arrival == Arrival::Gone || peerClosed) {
            forget(index);
            drop(fd);
        }
    }

    void acceptSome() {
        for (int taken = 0; taken < kAcceptsPerTurn; ++taken) {
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                    unwatch(listenFd);
                    listening = false;
                    acceptAgainAt = Clock::now() + kAcceptPause;
                }
                return; // EAGAIN: all taken; others: the next turn tries again
            }
            if (admit && !admit(fd)) {
                ::close(fd);
                continue;
            }
            if (lookAt(fd) == Arrival::Whole) {
                handOnOrDrop(fd);
                continue;
            }
            if (waiting.size() >= limits.maxWaiting) {
                drop(waiting.front().fd);
                forget(0);
            }
            waiting.push_back({fd, Clock::now() + limits.requestDeadline});
            waitingShown = waiting.size();
            // Edge-triggered: told of each new arrival, not again and again of bytes still unread.
            watch(fd, EPOLLIN | EPOLLRDHUP | EPOLLET);
        }
    }

    void closeOverdue(Clock::time_point now) {
        while (!waiting.empty() && waiting.front().deadline <= now) {
            drop(waiting.front().fd);
            forget(0);
        }
    }

    int waitMs(Clock::time_point now) const {
        std::optional<Clock::time_point> next;
        if (!waiting.empty())
            next = waiting.front().deadline;
        if (!listening && (!next || acceptAgainAt < *next))
            next = acceptAgainAt;
        if (!next)
            return -1;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
        return static_cast<int>(std::clamp<long long>(left, 0, 60000));
    }
};

ConnectionGate::ConnectionGate(int listenFd, Limits limits, Admit admit, HandOn handOn)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.listenFd = listenFd;
    s.limits = limits;
    s.limits.maxWaiting = std::max<std::size_t>(s.limits.maxWaiting, 1);
    s.limits.maxPeekBytes = std::max<std::size_t>(s.limits.maxPeekBytes, 64);
    s.admit = std::move(admit);
    s.handOn = std::move(handOn);
    s.wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    s.pollFd = ::epoll_create1(EPOLL_CLOEXEC);
    s.peekBuffer.resize(s.limits.maxPeekBytes);
}

ConnectionGate::~ConnectionGate() {
    if (state_->wakeFd >= 0)
        ::close(state_->wakeFd);
    if (state_->pollFd >= 0)
        ::close(state_->pollFd);
}

void ConnectionGate::run() {
    State& s = *state_;
    if (s.pollFd < 0 || s.wakeFd < 0)
        return;
    const int flags = ::fcntl(s.listenFd, F_GETFL);
    (void)::fcntl(s.listenFd, F_SETFL, flags | O_NONBLOCK);
    s.watch(s.wakeFd, EPOLLIN);
    s.watch(s.listenFd, EPOLLIN);
    s.listening = true;
    epoll_event events[64];
    while (!s.stopping) {
        Clock::time_point now = Clock::now();
        s.closeOverdue(now);
        if (!s.listening && now >= s.acceptAgainAt) {
            s.watch(s.listenFd, EPOLLIN);
            s.listening = true;
        }
        const int count = ::epoll_wait(s.pollFd, events, 64, s.waitMs(now));
        if (count < 0 && errno != EINTR)
            break;
        bool acceptNow = false;
        for (int i = 0; i < count && !s.stopping; ++i) {
            const int fd = events[i].data.fd;
            if (fd == s.wakeFd)
                continue;
            if (fd == s.listenFd) {
                acceptNow = true;
                continue;
            }
            s.progress(fd, (events[i].events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0);
        }
        if (acceptNow && !s.stopping)
            s.acceptSome();
    }
    for (const State::Waiting& w : s.waiting)
        s.drop(w.fd);
    s.waiting.clear();
    s.waitingShown = 0;
    s.unwatch(s.listenFd);
    s.unwatch(s.wakeFd);
}

void ConnectionGate::stop() {
    state_->stopping = true;
    const std::uint64_t one = 1;
    (void)!::write(state_->wakeFd, &one, sizeof one);
}

std::size_t ConnectionGate::waitingCount() const {
    return state_->waitingShown;
}

} // namespace vederiv
