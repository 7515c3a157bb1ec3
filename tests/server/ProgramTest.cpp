// The stand-alone vederiv-server program: first line, serving, ending on SIGTERM, and memory
// that big upstream replies do not leave behind.
#include "ServiceFixture.h"

#include "tests/support/FakeNwsUpstream.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/TaskEnvironment.h"

#include <csignal>
#include <fstream>
#include <thread>

namespace vederiv::test {
namespace {

TEST(Program, AnnouncesItsAddressServesAndEndsOnSigterm) {
    testing_support::TempDir dir;
    const std::string out = dir.file("out.txt");
    testing_support::ProgramProcess program(VEDERIV_SERVER_PROGRAM, {"--port", "0"}, {}, out);
    std::string first;
    ASSERT_TRUE(testing_support::WaitUntil(
        [&] {
            first = testing_support::ReadFile(out);
            return first.find('\n') != std::string::npos;
        },
        10000));
    const std::string prefix = "listening on http://127.0.0.1:";
    ASSERT_TRUE(first.starts_with(prefix)) << first;
    int port = std::stoi(first.substr(prefix.size()));
    EXPECT_EQ(first, prefix + std::to_string(port) + "\n");

    httplib::Client cli("127.0.0.1", port);
    auto res = cli.Get("/connection/connectionv6.07.htm?t=1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "22|0");

    program.kill(SIGTERM);
    EXPECT_EQ(program.waitFor(10000), 0);
}

// The program's resident memory, KiB.
long residentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    return 0;
}

// Observations of 1.5 MB (within the limit the service takes), fetched for 47 stations by eight
// clients at once: each is read on a worker and kept as a small record, and the megabytes of
// its body go back to the system. (With the allocator's moving threshold they stayed in the
// workers' heaps: 87 MB against 22.)
TEST(Program, BigUpstreamRepliesLeaveNoMemoryBehind) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator holds freed memory back on purpose";
#endif
    testing_support::FakeNwsUpstream upstream;
    std::string body = testing_support::FakeNwsUpstream::fixture("observation-knyc.json");
    body.insert(body.find('{') + 1, "\"padding\": \"" + std::string(1536 * 1024, 'x') + "\", ");
    upstream.serve("/stations/*", {200, body, {}, false});
    testing_support::TempDir dir;
    const std::string out = dir.file("out.txt");
    testing_support::ProgramProcess program(VEDERIV_SERVER_PROGRAM,
                                            {"--port", "0", "--source", "nws", "--nws-base",
                                             upstream.baseUrl(), "--cache-dir", dir.file("cache")},
                                            {}, out);
    const std::string prefix = "listening on http://127.0.0.1:";
    ASSERT_TRUE(testing_support::WaitUntil(
        [&] { return testing_support::ReadFile(out).find('\n') != std::string::npos; }, 10000));
    const int port = std::stoi(testing_support::ReadFile(out).substr(prefix.size()));
    const auto temperatureOf = [port](const std::string& zip) {
        httplib::Client cli("127.0.0.1", port);
        cli.set_read_timeout(60);
        auto res = cli.Get("/WxDataIsapi/WxDataIsapi.cgi?GetData60&ZipCode=" + zip + "&Units=0");
        return res ? splitFields(res->body).at(3) : std::string("no reply");
    };
    // The place tables are read with the first place.
    ASSERT_EQ(temperatureOf("10001"), "71.1");
    const long before = residentKib(program.pid());

    const std::vector<std::string> zips = {
        "60601", "90012", "30303", "80202", "33131", "02108", "98101", "94102", "77002", "19103",
        "85004", "55401", "63101", "97204", "48226", "15222", "37203", "64105", "46204", "43215",
        "78701", "73102", "84101", "89101", "87102", "96813", "99501", "70112", "32801", "28202",
        "23219", "21202", "20001", "14202", "44113", "53202", "68102", "50309", "40202", "35203",
        "39201", "72201", "29201", "04101", "05401", "03301", "59601"};
    std::vector<std::string> shown(zips.size());
    std::vector<std::thread> clients;
    for (std::size_t c = 0; c < 8; ++c)
        clients.emplace_back([&, c] {
            for (std::size_t i = c; i < zips.size(); i += 8)
                shown[i] = temperatureOf(zips[i]);
        });
    for (auto& client : clients)
        client.join();
    for (std::size_t i = 0; i < zips.size(); ++i)
        EXPECT_EQ(shown[i], "71.1") << zips[i];
    EXPECT_GE(upstream.requestsTo("/stations/"), zips.size());
    const long after = residentKib(program.pid());
    EXPECT_LT(after - before, 24 * 1024) << before << " KiB before, " << after << " KiB after";
    program.kill(SIGTERM);
    EXPECT_EQ(program.waitFor(10000), 0);
}

} // namespace
} // namespace vederiv::test
