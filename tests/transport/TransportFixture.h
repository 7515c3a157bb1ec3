#pragma once

#include "data/FetchRequest.h"
#include "platform/EventLoop.h"
#include "tests/support/RecordingTarget.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace transport_test {

using testing_support::RecordingTarget;

// The test service, the loop on virtual time and a target that records the completion
// messages.
class ServiceTest : public ::testing::Test {
protected:
    void TearDown() override;

    std::string url(const std::string& target) const { return server.baseUrl() + target; }
    // A memory-mode block that reports to the recorder.
    std::shared_ptr<data::CFetchRequest> block(const std::string& url, int32_t bufferSize = 6096);
    // FetchThreadProc on this thread, then the completion dispatched.
    int fetch(const std::shared_ptr<data::CFetchRequest>& request);

    // An order the service must take.
    void addOverride(const std::multimap<std::string, std::string>& fields) {
        ASSERT_TRUE(server.override(fields));
    }
    std::vector<std::string> serverLog() { return server.requests(); }

    testing_support::TaskEnvironment env;
    testing_support::TestServer server;
    RecordingTarget recorder{env.loop};
    int port = server.port();
};

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// A loopback port that nothing listens on (bound, then released).
int UnusedLoopbackPort();
bool LoopbackPortAcceptsConnections(int port);

// Drives the loop until the worker has ended (bounded real time); false on time-out.
bool RunUntilFinished(testing_support::TaskEnvironment& env, const platform::Worker& worker);

} // namespace transport_test
