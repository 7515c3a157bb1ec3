#include "tests/support/TestServer.h"

#include <httplib.h>

#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace {
vederiv::ReferenceService::Options optionsFor(std::atomic<int64_t>& now) {
    vederiv::ReferenceService::Options options;
    options.clock = [&now] { return now.load(); };
    options.testControl = true;
    return options;
}
} // namespace

TestServer::TestServer(int64_t startWallSeconds)
    : now(startWallSeconds), service_(optionsFor(now)) {
    if (service_.start("127.0.0.1", 0) <= 0)
        throw std::runtime_error("the reference service did not start");
}

TestServer::~TestServer() {
    service_.stop();
}

bool TestServer::override(const std::map<std::string, std::string>& fields) {
    httplib::Client client(service_.baseUrl());
    httplib::Params params(fields.begin(), fields.end());
    auto reply = client.Post("/_control/override", params);
    return reply && reply->status == 200;
}

bool TestServer::control(const std::string& path, const std::string& form) {
    httplib::Client client(service_.baseUrl());
    auto reply = client.Post(path, form, "application/x-www-form-urlencoded");
    return reply && reply->status == 200;
}

void TestServer::reset() {
    httplib::Client client(service_.baseUrl());
    client.Post("/_control/reset", httplib::Params{});
}

std::vector<std::string> TestServer::requests() {
    httplib::Client client(service_.baseUrl());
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

} // namespace testing_support
