/*
 * Implements the shared transport-test fixture and helpers. ServiceTest builds memory-mode fetch
 * requests that report to the recorder, runs FetchThreadProc synchronously and then drains the
 * loop so the completion message is recorded; its TearDown stops the service before draining.
 * ScopedEnv saves and restores one environment variable. The socket helpers find a free loopback
 * port and probe one, and RunUntilFinished drives the loop until a worker ends or ten seconds
 * pass.
 */
#include "tests/transport/TransportFixture.h"

#include "data/FetchThread.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace transport_test {

void ServiceTest::TearDown() {
    // Releases hung requests first, so that no worker outlives the loop.
    server.stop();
    EXPECT_TRUE(env.runUntilIdle());
}

std::shared_ptr<data::CFetchRequest> ServiceTest::block(const std::string& url,
                                                        int32_t bufferSize) {
    auto request = std::make_shared<data::CFetchRequest>();
    request->hwndNotify = recorder.id;
    request->bufferSize = bufferSize;
    request->setUrl(url);
    return request;
}

int ServiceTest::fetch(const std::shared_ptr<data::CFetchRequest>& request) {
    const int rc = data::FetchThreadProc(request, env.loop);
    // Draining the loop after the call delivers the completion message, so recorder.ids() already
    // holds it when fetch returns.
    EXPECT_TRUE(env.runUntilIdle());
    return rc;
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    // The old value is copied now, because the pointer getenv returns may not stay valid after
    // setenv.
    if (const char* old = std::getenv(name_.c_str()))
        saved_ = old;
    // A nullopt value clears the variable instead of setting it.
    if (value)
        ::setenv(name_.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
    if (saved_)
        ::setenv(name_.c_str(), saved_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

namespace {
sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}
} // namespace

int UnusedLoopbackPort() {
    // Binding port 0 lets the kernel pick a free port, which getsockname reads back. The socket is
    // closed at once, so the port is released again. The result is -1 if bind or getsockname
    // fails.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool LoopbackPortAcceptsConnections(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port);
    const bool accepted = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return accepted;
}

bool RunUntilFinished(testing_support::TaskEnvironment& env, const platform::Worker& worker) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!worker->finished()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // The loop is driven between checks so that messages the worker posts are delivered while
        // it runs. The final runUntilIdle delivers those posted as it ended.
        env.runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return env.runUntilIdle();
}

} // namespace transport_test
