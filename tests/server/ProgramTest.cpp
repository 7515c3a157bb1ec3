// The stand-alone vederiv-server program: first line, serving, ending on SIGTERM.
#include "ServiceFixture.h"

#include "tests/support/ProgramProcess.h"
#include "tests/support/TaskEnvironment.h"

#include <csignal>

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

} // namespace
} // namespace vederiv::test
