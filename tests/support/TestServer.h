#pragma once

#include "server/ReferenceService.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// A reference service on 127.0.0.1 (random port) for the data objects' tests, with its control
// API at hand. Its weather model reads `now` (seconds since 1970).
class TestServer {
public:
    explicit TestServer(int64_t startWallSeconds = 1780315200);
    ~TestServer();

    std::string baseUrl() const { return service_.baseUrl(); }
    int port() const { return service_.port(); }

    // POST /_control/override with these fields ("kind", "status", "body", "delay_ms",
    // "hang", "truncate", "times"); true when the service took it.
    bool override(const std::map<std::string, std::string>& fields);
    // Another control request ("/_control/warnings", "/_control/forecast") with a URL-encoded
    // form ("list=5:181:600&interval=30"); true when the service took it.
    bool control(const std::string& path, const std::string& form);
    void reset();
    // GET /_control/log: "GET /path?query" lines, oldest first.
    std::vector<std::string> requests();
    // How many requests so far had a path starting with `prefix`.
    size_t requestsTo(const std::string& prefix);
    void stop() { service_.stop(); }

    std::atomic<int64_t> now;

private:
    vederiv::ReferenceService service_;
};

} // namespace testing_support
