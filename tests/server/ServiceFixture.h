#pragma once

#include "server/ReferenceService.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace vederiv::test {

inline constexpr std::int64_t kFixedNow = testing_support::TestServer::kFixedNow;

// The service's own tests: the shared test service, and plain HTTP requests to it.
class ServiceTest : public ::testing::Test {
protected:
    httplib::Client client() const {
        httplib::Client cli(server.baseUrl());
        cli.set_connection_timeout(2);
        cli.set_read_timeout(5);
        return cli;
    }

    // Body of a GET that must succeed with the given status.
    std::string get(const std::string& target, int expectedStatus = 200) const {
        auto cli = client();
        auto res = cli.Get(target);
        if (!res) {
            ADD_FAILURE() << "no reply for " << target << ": " << httplib::to_string(res.error());
            return {};
        }
        EXPECT_EQ(res->status, expectedStatus) << target;
        return res->body;
    }

    // Full and compact observation replies for these query fields (after the bare first word).
    std::string observation(const std::string& fields) const {
        return get("/WxDataIsapi/WxDataIsapi.cgi?GetData60&Magic=63514&RegNum=0&" + fields +
                   "&Version=6.07&Fore=1&t=77&lv=0");
    }
    std::string compactObservation(const std::string& fields) const {
        return get("/WxDataIsapi/WxDataIsapi.cgi?GetCData60&Magic=63514&RegNum=0&" + fields +
                   "&Version=6.07&Fore=1&t=77&lv=0");
    }

    testing_support::TestServer server;
    std::atomic<std::int64_t>& now = server.now;
};

// "|"-separated fields of a reply, empty ones included.
inline std::vector<std::string> splitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos)
            return fields;
        start = bar + 1;
    }
}

// What a raw HTTP/1.0 GET receives until the server closes, headers included; for replies an
// HTTP client would refuse (a body shorter than announced).
std::string rawExchange(int port, const std::string& target);

} // namespace vederiv::test
