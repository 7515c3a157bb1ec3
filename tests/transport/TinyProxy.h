#pragma once

#include "tests/support/ProgramProcess.h"
#include "tests/support/TaskEnvironment.h"

#include <optional>
#include <string>

namespace transport_test {

// A real HTTP proxy for the test: tinyproxy in the foreground on a free loopback port, asking
// for Basic credentials. Stopped (and reaped) with the object.
class TinyProxy {
public:
    static constexpr const char* kProgram = "/usr/bin/tinyproxy";

    TinyProxy() = default;
    ~TinyProxy();
    TinyProxy(const TinyProxy&) = delete;
    TinyProxy& operator=(const TinyProxy&) = delete;

    static bool available();
    // Writes the configuration, starts the proxy and waits until it accepts connections.
    bool start(const std::string& user, const std::string& password);
    int port() const { return port_; }

private:
    testing_support::TempDir dir_;
    std::optional<testing_support::ProgramProcess> process_;
    int port_ = -1;
};

} // namespace transport_test
