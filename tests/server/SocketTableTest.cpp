#include "server/control/SocketTable.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace vederiv {
namespace {

// Two ends of one loopback connection (127.0.0.1:8470 <-> 127.0.0.1:40000), owned by different
// users, and an IPv6 listener.
const char* const kTcp =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout "
    "inode\n"
    "   0: 0100007F:2116 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 "
    "11 1 0 100 0 0 10 0\n"
    "   1: 0100007F:2116 0100007F:9C40 08 00000000:00000000 00:00000000 00000000  1000        0 "
    "12 1 0 20 4 30 10 -1\n"
    "   2: 0100007F:9C40 0100007F:2116 01 00000000:00000000 00:00000000 00000000  1001        0 "
    "13 1 0 20 4 30 10 -1\n";
const char* const kTcp6 =
    "  sl  local_address                         remote_address                        st "
    "tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 00000000000000000000000001000000:2116 00000000000000000000000001000000:A000 01 "
    "00000000:00000000 00:00000000 00000000   42        0 14 1 0 20 4 30 10 -1\n"
    "   1: 0000000000000000FFFF00000100007F:2116 0000000000000000FFFF00000100007F:A001 01 "
    "00000000:00000000 00:00000000 00000000   43        0 15 1 0 20 4 30 10 -1\n";

TEST(SocketTable, FindsTheSocketByBothEnds) {
    struct Case {
        const char* table;
        Endpoint local, remote;
        std::optional<std::uint32_t> uid;
        int state;
    };
    const Case cases[] = {
        // The server's end is in close-wait: its client hung up.
        {kTcp, {"127.0.0.1", 8470}, {"127.0.0.1", 40000}, 1000, kTcpCloseWait},
        // The client's end names the client's owner.
        {kTcp, {"127.0.0.1", 40000}, {"127.0.0.1", 8470}, 1001, 1},
        {kTcp, {"127.0.0.1", 40001}, {"127.0.0.1", 8470}, std::nullopt, 0},
        {kTcp, {"127.0.0.2", 40000}, {"127.0.0.1", 8470}, std::nullopt, 0},
        {kTcp6, {"::1", 8470}, {"::1", 40960}, 42, 1},
        // An IPv4 peer of a dual-stack socket appears in its mapped form.
        {kTcp6, {"127.0.0.1", 8470}, {"::ffff:127.0.0.1", 40961}, 43, 1},
        {kTcp, {"not an address", 8470}, {"127.0.0.1", 40000}, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        auto found = findSocket(c.table, c.local, c.remote);
        ASSERT_EQ(found.has_value(), c.uid.has_value()) << c.local.address << ":" << c.local.port;
        if (found) {
            EXPECT_EQ(found->uid, *c.uid);
            EXPECT_EQ(found->state, c.state);
        }
    }
}

TEST(SocketTable, SkipsDamagedLines) {
    const char* table = "heading\n"
                        "   0: 0100007F:2116\n"
                        "   1: 0100007F:ZZZZ 0100007F:9C40 01 0:0 0:0 0 1000\n"
                        "   2: 0100007F:2116 0100007F:9C40 01 0:0 0:0 0 x\n"
                        "   3: 0100007F:2116 0100007F:9C40 01 0:0 0:0 0 7\n";
    auto found = findSocket(table, {"127.0.0.1", 8470}, {"127.0.0.1", 40000});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->uid, 7u);
}

// A socket's bound end as an Endpoint.
Endpoint endOf(int fd, bool peer) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if ((peer ? getpeername : getsockname)(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        return {text, ntohs(v4.sin_port)};
    }
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    return {text, ntohs(v6.sin6_port)};
}

// A real loopback connection of this process: both ends are found with this user as owner, the
// server's end turns close-wait when the client hangs up, and an end that does not exist is not
// found (for IPv4 and, where the machine has it, IPv6).
TEST(SocketTable, LooksUpTheSocketsOfARealConnection) {
    for (const int family : {AF_INET, AF_INET6}) {
        const int listener = socket(family, SOCK_STREAM, 0);
        ASSERT_GE(listener, 0);
        sockaddr_storage address{};
        socklen_t size = 0;
        if (family == AF_INET) {
            auto& v4 = reinterpret_cast<sockaddr_in&>(address);
            v4.sin_family = AF_INET;
            v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            size = sizeof v4;
        } else {
            auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
            v6.sin6_family = AF_INET6;
            v6.sin6_addr = in6addr_loopback;
            size = sizeof v6;
        }
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0) {
            close(listener); // no IPv6 loopback here
            continue;
        }
        ASSERT_EQ(listen(listener, 1), 0);
        size = sizeof address;
        ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
        const int client = socket(family, SOCK_STREAM, 0);
        ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), size), 0);
        const int server = accept(listener, nullptr, nullptr);
        ASSERT_GE(server, 0);
        const Endpoint clientEnd = endOf(client, false), serverEnd = endOf(client, true);

        auto found = lookupSocket(clientEnd, serverEnd);
        ASSERT_TRUE(found) << clientEnd.address << ":" << clientEnd.port;
        EXPECT_EQ(found->uid, geteuid());
        EXPECT_EQ(found->state, 1);
        EXPECT_FALSE(lookupSocket({clientEnd.address, clientEnd.port == 1 ? 2 : 1}, serverEnd));

        close(client);
        found = lookupSocket(serverEnd, clientEnd);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->state, kTcpCloseWait);
        close(server);
        close(listener);
    }
}

} // namespace
} // namespace vederiv
