// Connections that never finish their request, and floods of them, from the program's own user
// or another: they must not hold the workers, pile up open files, or keep requests out.
#include "server/http/ConnectionGate.h"
#include "ServiceFixture.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vederiv::test {
namespace {

const std::string kCheck = "/connection/connectionv6.07.htm?t=1";

TEST(WholeRequest, TellsWhenTheHeadAndBodyHaveArrived) {
    struct Case {
        const char* text;
        bool whole;
    };
    const Case cases[] = {
        {"", false},
        {"G", false},
        {"GET / HTTP/1.1\r\nHost: x\r\n", false},
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", true},
        {"GET / HTTP/1.0\n\n", true},
        {"POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nabc", false},
        {"POST / HTTP/1.1\r\ncontent-length:5\r\n\r\nabcde", true},
        {"POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", true},
        // Lengths it cannot tell are the worker's to read.
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", true},
        {"POST / HTTP/1.1\r\nContent-Length: lots\r\n\r\n", true},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        EXPECT_EQ(WholeRequest(text.data(), text.size()), c.whole) << text;
    }
}

int connectTo(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Whether the service has closed this connection (a read ends or fails) within the time.
bool closedByService(int fd, int timeoutMs) {
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, timeoutMs) <= 0)
        return false;
    char byte;
    return recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

std::size_t openFiles() {
    std::size_t count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

// A child process (as another local user when `otherUser`) opens `count` connections that
// never send a byte and says so through the pipe; it then waits until the service has closed
// every one of them (at most a minute) and reports how many it closed.
class Flood {
public:
    Flood(int port, int count, bool otherUser) {
        if (pipe(toParent_) != 0)
            return;
        std::vector<int> sockets(static_cast<std::size_t>(count), -1); // no allocation after fork
        child_ = fork();
        if (child_ != 0) {
            close(toParent_[1]);
            return;
        }
        close(toParent_[0]);
        if (otherUser && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(1);
        for (int& fd : sockets)
            fd = connectTo(port);
        const int opened = static_cast<int>(
            std::count_if(sockets.begin(), sockets.end(), [](int fd) { return fd >= 0; }));
        (void)!write(toParent_[1], &opened, sizeof opened);
        int closed = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (int fd : sockets) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (fd >= 0 &&
                closedByService(fd, static_cast<int>(std::max<long long>(left.count(), 0))))
                ++closed;
        }
        (void)!write(toParent_[1], &closed, sizeof closed);
        _exit(0);
    }
    ~Flood() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        close(toParent_[0]);
    }
    int next() {
        int value = -1;
        return read(toParent_[0], &value, sizeof value) == sizeof value ? value : -1;
    }

private:
    int toParent_[2] = {-1, -1};
    pid_t child_ = -1;
};

// The program's own service, as the program starts it.
ReferenceService::Options ownService() {
    ReferenceService::Options options;
    options.sameUserOnly = true;
    options.workerThreads = 4;
    options.requestDeadline = std::chrono::seconds(2);
    return options;
}

TEST(ConnectionFlood, IdleConnectionsCostNoWorkerAndFewFiles) {
    struct Case {
        const char* who;
        bool otherUser;
    };
    for (const Case& c : {Case{"the same user", false}, Case{"another user", true}}) {
        SCOPED_TRACE(c.who);
        if (c.otherUser && geteuid() != 0) {
            std::printf("skipped: acting as another user needs root\n");
            continue;
        }
        ReferenceService service(ownService());
        ASSERT_GT(service.start(), 0);
        const std::size_t filesBefore = openFiles();
        constexpr int kConnections = 1500;
        Flood flood(service.port(), kConnections, c.otherUser);
        ASSERT_EQ(flood.next(), kConnections);

        httplib::Client client(service.baseUrl());
        client.set_read_timeout(30);
        auto reply = client.Get(kCheck);
        ASSERT_TRUE(reply) << httplib::to_string(reply.error());
        EXPECT_EQ(reply->body, "22|0");
        // The waiting connections and a few of the service's own, not one per connection.
        EXPECT_LT(openFiles(), filesBefore + 100);
        EXPECT_EQ(flood.next(), kConnections); // every one was closed
    }
}

// Connections that send a byte now and then, more of them than there are workers.
TEST(ConnectionFlood, TricklingRequestsHoldNoWorkerAndEndAtTheirDeadline) {
    ReferenceService service(ownService());
    ASSERT_GT(service.start(), 0);
    std::vector<int> tricklers;
    for (int i = 0; i < 6; ++i)
        tricklers.push_back(connectTo(service.port()));
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        const std::string head = "GET " + kCheck + " HTTP/1.1\r\nHost: x\r\nX-Slow: ";
        std::size_t at = 0;
        while (!done) {
            for (int fd : tricklers)
                (void)send(fd, head.data() + at % head.size(), 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            ++at;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    httplib::Client client(service.baseUrl());
    client.set_read_timeout(30);
    auto reply = client.Get(kCheck);
    EXPECT_TRUE(reply) << httplib::to_string(reply.error());
    if (reply) {
        EXPECT_EQ(reply->body, "22|0");
    }
    for (int fd : tricklers)
        EXPECT_TRUE(closedByService(fd, 60000));
    done = true;
    trickle.join();
    for (int fd : tricklers)
        close(fd);
}

} // namespace
} // namespace vederiv::test
