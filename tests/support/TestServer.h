#pragma once

#include "server/ReferenceService.h"
#include "tests/support/StoreFixture.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The reference service on 127.0.0.1 (random port) with its control API, for every test that
// talks to it: the data objects, the transport, the program's processes and the service's own
// tests. Its weather model reads `now` (seconds since 1970) unless the options bring a clock.
class TestServer {
public:
    static constexpr int64_t kFixedNow = 1780315200; // 2026-06-01 12:00:00 UTC

    explicit TestServer(int64_t startWallSeconds = kFixedNow,
                        vederiv::ReferenceService::Options options = {});
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // A new service in place of the running one, with other options (another source, access
    // rule or clock); the control API stays on.
    void restart(vederiv::ReferenceService::Options options);
    void stop() { service_->stop(); }

    std::string baseUrl() const { return service_->baseUrl(); }
    int port() const { return service_->port(); }

    // POST /_control/override with these fields ("kind", "status", "body", "delay_ms",
    // "hang", "truncate", "times"): the reply's status, -1 without a reply.
    int overrideStatus(const std::multimap<std::string, std::string>& fields);
    // The same, true when the service took it.
    bool override(const std::multimap<std::string, std::string>& fields) {
        return overrideStatus(fields) == 200;
    }
    bool reset();
    // Another control request ("/_control/warnings", "/_control/forecast") with a URL-encoded
    // form ("list=5:181:600&interval=30"); true when the service took it.
    bool control(const std::string& path, const std::string& form);
    // GET /_control/log: "GET /path?query" lines, oldest first.
    std::vector<std::string> requests();
    // How many requests so far had a path starting with `prefix`.
    size_t requestsTo(const std::string& prefix);
    // Waits (at most 3 s) until the log lists this many requests, so that a test knows that
    // requests sent from other threads have arrived.
    bool waitForRequests(size_t count);

    std::atomic<int64_t> now;

private:
    std::unique_ptr<vederiv::ReferenceService> service_;
};

// Both halves of a test that talks to the service: the store, and the reference service on a
// random port with the same virtual clock.
class StoreAndServiceFixture : public StoreFixture {
protected:
    TestServer server{env.clock.wallSeconds()};
};

} // namespace testing_support
