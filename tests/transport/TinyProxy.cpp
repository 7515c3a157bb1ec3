#include "tests/transport/TinyProxy.h"

#include "tests/transport/TransportFixture.h"

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace transport_test {

bool TinyProxy::available() {
    return ::access(kProgram, X_OK) == 0;
}

bool TinyProxy::start(const std::string& user, const std::string& password) {
    // The port is chosen before launch because it has to be written into the configuration.
    port_ = UnusedLoopbackPort();
    const std::string config = dir_.file("tinyproxy.conf");
    testing_support::WriteFile(config, "Port " + std::to_string(port_) +
                                           "\n"
                                           "Listen 127.0.0.1\n"
                                           "Timeout 10\n"
                                           "MaxClients 20\n"
                                           "Allow 127.0.0.1\n"
                                           "BasicAuth " +
                                           user + " " + password +
                                           "\n"
                                           "LogLevel Warning\n"
                                           "LogFile \"" +
                                           dir_.file("tinyproxy.log") + "\"\n");

    try {
        // With -d the program stays in the foreground, so process_ is the proxy itself and can be
        // signalled and waited for. A launch that throws is reported as false.
        process_.emplace(kProgram, std::vector<std::string>{"-d", "-c", config},
                         std::map<std::string, std::string>{}, "/dev/null");
    } catch (const std::exception&) {
        return false;
    }
    // The proxy starts in the background of the test; wait (bounded) until it listens.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (LoopbackPortAcceptsConnections(port_))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TinyProxy::~TinyProxy() {
    if (!process_)
        return;
    // Only a launched process is signalled; waiting afterwards reaps it so that no child is left
    // behind.
    process_->kill(SIGTERM);
    process_->waitFor(5000);
}

} // namespace transport_test
