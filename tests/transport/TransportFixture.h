#pragma once

#include "data/FetchRequest.h"
#include "platform/EventLoop.h"
#include "server/ReferenceService.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace transport_test {

// A message target that keeps what it receives.
class RecordingTarget : public platform::MessageTarget {
public:
    struct Message {
        uint32_t msg;
        uintptr_t wParam;
    };
    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t) override {
        messages.push_back({msg, wParam});
        return 0;
    }
    std::vector<uint32_t> ids() const;
    std::vector<Message> messages;
};

// A reference service on 127.0.0.1 (random port), the loop on virtual time and a target that
// records the completion messages.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string url(const std::string& target) const { return service.baseUrl() + target; }
    // A memory-mode block that reports to the recorder.
    std::shared_ptr<data::CFetchRequest> block(const std::string& url, int32_t bufferSize = 6096);
    // FetchThreadProc on this thread, then the completion dispatched.
    int fetch(const std::shared_ptr<data::CFetchRequest>& request);

    static vederiv::ReferenceService::Options withTestControl() {
        vederiv::ReferenceService::Options options;
        options.testControl = true;
        return options;
    }
    // The control API of the service.
    void addOverride(const std::multimap<std::string, std::string>& fields);
    std::vector<std::string> serverLog() const; // "GET /path?query", oldest first

    testing_support::TaskEnvironment env;
    vederiv::ReferenceService service{withTestControl()};
    RecordingTarget recorder;
    platform::TargetId target = 0;
    int port = 0;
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
