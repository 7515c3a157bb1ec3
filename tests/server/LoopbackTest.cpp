#include "server/control/Loopback.h"
#include "ServiceFixture.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

namespace vederiv::test {
namespace {

TEST(Loopback, RecognisesLoopbackAddressesOnly) {
    for (const char* address : {"127.0.0.1", "127.8.9.10", "::1", "::ffff:127.0.0.1"})
        EXPECT_TRUE(isLoopbackAddress(address)) << address;
    for (const char* address :
         {"10.0.0.1", "128.0.0.1", "::ffff:10.0.0.1", "::2", "", "localhost", "127.0.0.1x"})
        EXPECT_FALSE(isLoopbackAddress(address)) << address;
}

std::string firstNonLoopbackIpv4() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    std::string found;
    for (ifaddrs* entry = list; entry && found.empty(); entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_LOOPBACK) || !(entry->ifa_flags & IFF_UP))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        auto* v4 = reinterpret_cast<sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text))
            found = text;
    }
    freeifaddrs(list);
    return found;
}

TEST(Loopback, ControlIsRefusedToOtherClientsWhoStillGetWeather) {
    std::string address = firstNonLoopbackIpv4();
    if (address.empty())
        GTEST_SKIP() << "no network interface besides loopback";
    ReferenceService::Options options;
    options.testControl = true;
    ReferenceService service(options);
    int port = service.start("0.0.0.0", 0);
    ASSERT_GT(port, 0);
    httplib::Client outside(address, port);
    outside.set_connection_timeout(2);
    auto control = outside.Post("/_control/override", httplib::Params{{"kind", "check"}});
    ASSERT_TRUE(control) << httplib::to_string(control.error());
    EXPECT_EQ(control->status, 403);
    EXPECT_EQ(outside.Get("/_control/log")->status, 403);
    auto check = outside.Get("/connection/connectionv6.07.htm?t=1");
    ASSERT_TRUE(check);
    EXPECT_EQ(check->body, "22|0");
}

} // namespace
} // namespace vederiv::test
