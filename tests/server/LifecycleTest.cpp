#include "ServiceFixture.h"

namespace vederiv::test {
namespace {

TEST(Lifecycle, StartsOnAFreePortAndRestartsAfterStop) {
    ReferenceService service;
    int port = service.start();
    ASSERT_GT(port, 0);
    EXPECT_EQ(service.baseUrl(), "http://127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(service.start(), -1) << "already running";

    ReferenceService second;
    EXPECT_EQ(second.start("127.0.0.1", port), -1) << "port in use";

    service.stop();
    EXPECT_FALSE(service.isRunning());
    service.stop(); // harmless twice
    int again = service.start();
    ASSERT_GT(again, 0);
    httplib::Client cli(service.baseUrl());
    auto res = cli.Get("/connection/connectionv6.07.htm?t=1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "22|0");
}

TEST(Lifecycle, StopRightAfterStartReturns) {
    for (int i = 0; i < 5; ++i) {
        ReferenceService service;
        ASSERT_GT(service.start(), 0);
        service.stop();
    }
}

} // namespace
} // namespace vederiv::test
