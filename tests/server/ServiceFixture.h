#pragma once

#include "server/ReferenceService.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vederiv::test {

// 2026-06-01 12:00:00 UTC: a fixed instant for the weather model.
inline constexpr std::int64_t kFixedNow = 1780315200;

// A reference service on 127.0.0.1 with a random port and a settable clock.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override { startService(ReferenceService::Options{}); }
    void TearDown() override { service->stop(); }

    void startService(ReferenceService::Options options) {
        if (service)
            service->stop();
        if (!options.clock)
            options.clock = [this] { return now.load(); };
        options.testControl = true;
        service = std::make_unique<ReferenceService>(std::move(options));
        ASSERT_GT(service->start(), 0);
    }

    httplib::Client client() const {
        httplib::Client cli(service->baseUrl());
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

    // POST /_control/override with these fields; returns the status.
    int addOverride(const std::multimap<std::string, std::string>& fields) const {
        httplib::Params params(fields.begin(), fields.end());
        auto cli = client();
        auto res = cli.Post("/_control/override", params);
        return res ? res->status : -1;
    }

    void resetControl() const {
        auto cli = client();
        auto res = cli.Post("/_control/reset", httplib::Params{});
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
    }

    // Waits (at most 3 s) until the log lists this many requests, so a test knows that
    // requests sent from other threads have arrived.
    bool waitForLoggedRequests(long count) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < deadline) {
            auto cli = client();
            auto log = cli.Get("/_control/log");
            if (log && std::count(log->body.begin(), log->body.end(), '\n') >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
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

    std::atomic<std::int64_t> now{kFixedNow};
    std::unique_ptr<ReferenceService> service;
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
