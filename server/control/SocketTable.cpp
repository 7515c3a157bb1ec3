#include "server/control/SocketTable.h"

#include <arpa/inet.h>

#include <array>
#include <charconv>
#include <cstring>
#include <fstream>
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

std::optional<SocketEntry> lookupSocket(const Endpoint& local, const Endpoint& remote) {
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

} // namespace vederiv
