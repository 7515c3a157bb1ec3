#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace transport_test {

// A small HTTP server inside the test, for what the reference service does not show: the
// headers a request carried, a chunked reply, the state of things while a request is served.
class LocalServer {
public:
    LocalServer() = default;
    ~LocalServer() { stop(); }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    httplib::Server& http() { return server_; }
    // Binds 127.0.0.1 on a free port and serves on a thread; returns the port.
    int start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Serving starts on the thread; stop() only works once it runs.
        while (port_ > 0 && !server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return port_;
    }
    void stop() {
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
};

} // namespace transport_test
