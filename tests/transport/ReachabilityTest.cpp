/*
 * Checks that CheckInternetReachable sends a HEAD to the site's root, whatever path the URL has or
 * lacks, and that a loopback port with no listener is reported unreachable within the given
 * time-out.
 */
#include "data/Reachability.h"
#include "tests/transport/TransportFixture.h"

namespace transport_test {
namespace {

TEST_F(ServiceTest, ReachableSiteAnswersAtItsRoot) {
    EXPECT_TRUE(data::CheckInternetReachable(url("/default.asp")));
    EXPECT_TRUE(data::CheckInternetReachable(server.baseUrl())); // no path at all
    EXPECT_EQ(serverLog(), (std::vector<std::string>{"HEAD /", "HEAD /"}));
}

TEST(Reachability, ClosedPortIsUnreachable) {
    const std::string closed = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/";
    EXPECT_FALSE(data::CheckInternetReachable(closed, 2000));
}

} // namespace
} // namespace transport_test
