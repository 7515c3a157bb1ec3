#include "server/control/SocketTable.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <span>
#include <sstream>

namespace vederiv {

namespace {

using Address = std::array<unsigned char, 16>;

// The address as 16 bytes of IPv6, IPv4 in its mapped form (::ffff:a.b.c.d).
std::optional<Address> addressBytes(const std::string& text) {
    Address bytes{};
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        bytes[10] = bytes[11] = 0xff;
        std::memcpy(bytes.data() + 12, &v4, 4);
        return bytes;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        std::memcpy(bytes.data(), &v6, 16);
        return bytes;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> hexNumber(std::string_view text) {
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "0100007F:1F90" (IPv4) or 32 hex digits and a port (IPv6). The kernel prints each 32-bit
// word of the address in the machine's own byte order.
bool parseTableEndpoint(std::string_view field, Address& address, int& port) {
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view hex = field.substr(0, colon);
    if (hex.size() != 8 && hex.size() != 32)
        return false;
    address = {};
    unsigned char* out = hex.size() == 8 ? address.data() + 12 : address.data();
    if (hex.size() == 8)
        address[10] = address[11] = 0xff;
    for (std::size_t word = 0; word < hex.size() / 8; ++word) {
        auto value = hexNumber(hex.substr(word * 8, 8));
        if (!value)
            return false;
        std::memcpy(out + word * 4, &*value, 4);
    }
    auto portValue = hexNumber(field.substr(colon + 1));
    if (!portValue || *portValue > 65535)
        return false;
    port = static_cast<int>(*portValue);
    return true;
}

bool isMappedV4(const Address& address) {
    static constexpr unsigned char prefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    return std::memcmp(address.data(), prefix, sizeof prefix) == 0;
}

// What the kernel answered to one exact lookup.
enum class Diag { Found, Missing, Unavailable };

// Asks the kernel's socket diagnostics for the one TCP socket of this family with these two
// ends: an exact lookup, where reading the tables would format every socket of the machine.
Diag diagnose(int family, const Address& local, int localPort, const Address& remote,
              int remotePort, SocketEntry& entry) {
    const int fd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return Diag::Unavailable;
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST;
    message.request.sdiag_family = static_cast<unsigned char>(family);
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = ~0u;
    inet_diag_sockid& id = message.request.id;
    id.idiag_sport = htons(static_cast<std::uint16_t>(localPort));
    id.idiag_dport = htons(static_cast<std::uint16_t>(remotePort));
    const std::size_t offset = family == AF_INET ? 12 : 0;
    std::memcpy(id.idiag_src, local.data() + offset, 16 - offset);
    std::memcpy(id.idiag_dst, remote.data() + offset, 16 - offset);
    id.idiag_cookie[0] = id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;

    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    Diag result = Diag::Unavailable;
    alignas(nlmsghdr) char reply[4096];
    if (sendto(fd, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel),
               sizeof kernel) == static_cast<ssize_t>(sizeof message)) {
        const ssize_t got = recv(fd, reply, sizeof reply, 0);
        const auto* header = reinterpret_cast<const nlmsghdr*>(reply);
        if (got >= static_cast<ssize_t>(sizeof(nlmsghdr)) &&
            NLMSG_OK(header, static_cast<unsigned>(got))) {
            if (header->nlmsg_type == NLMSG_ERROR &&
                header->nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr))) {
                const auto* error = static_cast<const nlmsgerr*>(NLMSG_DATA(header));
                // No such socket; anything else (no diagnostics here) leaves it to the tables.
                if (error->error == -ENOENT)
                    result = Diag::Missing;
            } else if (header->nlmsg_type == SOCK_DIAG_BY_FAMILY &&
                       header->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
                const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(header));
                entry = {found->idiag_uid, found->idiag_state};
                result = Diag::Found;
            }
        }
    }
    close(fd);
    return result;
}

std::optional<SocketEntry> lookupInTables(const Endpoint& local, const Endpoint& remote) {
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream file(table);
        if (!file)
            continue;
        std::ostringstream text;
        text << file.rdbuf();
        if (auto entry = findSocket(text.str(), local, remote))
            return entry;
    }
    return std::nullopt;
}

} // namespace

std::optional<SocketEntry> findSocket(std::string_view tableText, const Endpoint& local,
                                      const Endpoint& remote) {
    const auto localAddress = addressBytes(local.address);
    const auto remoteAddress = addressBytes(remote.address);
    if (!localAddress || !remoteAddress)
        return std::nullopt;
    std::istringstream lines{std::string(tableText)};
    std::string line;
    std::getline(lines, line); // the heading
    while (std::getline(lines, line)) {
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
        std::istringstream fields(line);
        std::string slot, ownEnd, peerEnd, state, queues, timer, retransmits, uid;
        if (!(fields >> slot >> ownEnd >> peerEnd >> state >> queues >> timer >> retransmits >>
              uid))
            continue;
        Address ownAddress{}, peerAddress{};
        int ownPort = 0, peerPort = 0;
        if (!parseTableEndpoint(ownEnd, ownAddress, ownPort) ||
            !parseTableEndpoint(peerEnd, peerAddress, peerPort))
            continue;
        if (ownAddress != *localAddress || ownPort != local.port || peerAddress != *remoteAddress ||
            peerPort != remote.port)
            continue;
        auto stateValue = hexNumber(state);
        std::uint32_t owner = 0;
        auto [end, error] = std::from_chars(uid.data(), uid.data() + uid.size(), owner);
        if (!stateValue || error != std::errc() || end != uid.data() + uid.size())
            continue;
        return SocketEntry{owner, static_cast<int>(*stateValue)};
    }
    return std::nullopt;
}

namespace {

std::optional<Endpoint> endpointOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        if (!inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text))
            return std::nullopt;
        return Endpoint{text, ntohs(v4.sin_port)};
    }
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        if (!inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text))
            return std::nullopt;
        return Endpoint{text, ntohs(v6.sin6_port)};
    }
    return std::nullopt;
}

} // namespace

std::optional<std::uint32_t> peerOwner(int connectedFd) {
    sockaddr_storage own{}, peer{};
    socklen_t ownSize = sizeof own, peerSize = sizeof peer;
    if (getsockname(connectedFd, reinterpret_cast<sockaddr*>(&own), &ownSize) != 0 ||
        getpeername(connectedFd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
        return std::nullopt;
    if (own.ss_family == AF_UNIX) {
        ucred credentials{};
        socklen_t size = sizeof credentials;
        if (getsockopt(connectedFd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
            return std::nullopt;
        return static_cast<std::uint32_t>(credentials.uid);
    }
    const auto ownEnd = endpointOf(own);
    const auto peerEnd = endpointOf(peer);
    if (!ownEnd || !peerEnd)
        return std::nullopt;
    // The peer's socket has the two ends the other way round.
    const auto entry = lookupSocket(*peerEnd, *ownEnd);
    if (!entry)
        return std::nullopt;
    return entry->uid;
}

std::optional<SocketEntry> lookupSocket(const Endpoint& local, const Endpoint& remote) {
    const auto localAddress = addressBytes(local.address);
    const auto remoteAddress = addressBytes(remote.address);
    if (!localAddress || !remoteAddress)
        return std::nullopt;
    // An IPv4 connection is an IPv4 socket, or a dual-stack IPv6 one that sees mapped addresses.
    const bool v4 = isMappedV4(*localAddress) && isMappedV4(*remoteAddress);
    bool unavailable = false;
    const int families[] = {AF_INET, AF_INET6};
    for (const int family : std::span<const int>(families).subspan(v4 ? 0 : 1)) {
        SocketEntry entry;
        switch (diagnose(family, *localAddress, local.port, *remoteAddress, remote.port, entry)) {
        case Diag::Found:
            return entry;
        case Diag::Missing:
            break;
        case Diag::Unavailable:
            unavailable = true;
            break;
        }
    }
    return unavailable ? lookupInTables(local, remote) : std::nullopt;
}

} // namespace vederiv
