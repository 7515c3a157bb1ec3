#include "tests/support/TestServer.h"

#include <httplib.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_support {

TestServer::TestServer(int64_t startWallSeconds, vederiv::ReferenceService::Options options)
    : now(startWallSeconds) {
    restart(std::move(options));
}

TestServer::~TestServer() {
    service_->stop();
}

void TestServer::restart(vederiv::ReferenceService::Options options) {
    if (service_)
        service_->stop();
    if (!options.clock)
        options.clock = [this] { return now.load(); };
    options.testControl = true;
    service_ = std::make_unique<vederiv::ReferenceService>(std::move(options));
    if (service_->start("127.0.0.1", 0) <= 0)
        throw std::runtime_error("the reference service did not start");
}

int TestServer::overrideStatus(const std::multimap<std::string, std::string>& fields) {
    httplib::Client client(service_->baseUrl());
    httplib::Params params(fields.begin(), fields.end());
    auto reply = client.Post("/_control/override", params);
    return reply ? reply->status : -1;
}

bool TestServer::reset() {
    httplib::Client client(service_->baseUrl());
    auto reply = client.Post("/_control/reset", httplib::Params{});
    return reply && reply->status == 200;
}

bool TestServer::control(const std::string& path, const std::string& form) {
    httplib::Client client(service_->baseUrl());
    auto reply = client.Post(path, form, "application/x-www-form-urlencoded");
    return reply && reply->status == 200;
}

std::vector<std::string> TestServer::requests() {
    httplib::Client client(service_->baseUrl());
    auto reply = client.Get("/_control/log");
    std::vector<std::string> lines;
    if (!reply)
        return lines;
    std::istringstream in(reply->body);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

size_t TestServer::requestsTo(const std::string& prefix) {
    size_t n = 0;
    for (const auto& line : requests())
        n += line.rfind("GET " + prefix, 0) == 0 || line.rfind("POST " + prefix, 0) == 0 ||
             line.rfind("HEAD " + prefix, 0) == 0;
    return n;
}

bool TestServer::waitForRequests(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
        if (requests().size() >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

} // namespace testing_support
