#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vederiv {

// One end of a TCP connection as the HTTP library reports it ("127.0.0.1", "::1", ...).
struct Endpoint {
    std::string address;
    int port = 0;
};

// What the kernel's socket table says of one socket.
struct SocketEntry {
    std::uint32_t uid = 0; // the owner of the socket
    int state = 0;         // TCP state as numbered in the table (1 established, 8 close-wait)
};

inline constexpr int kTcpCloseWait = 8;

// Finds the socket whose own end is `local` and whose peer is `remote` in the text of
// /proc/net/tcp or /proc/net/tcp6. IPv4 addresses also match their IPv4-mapped IPv6 form.
std::optional<SocketEntry> findSocket(std::string_view tableText, const Endpoint& local,
                                      const Endpoint& remote);

// The same socket on this machine, asked of the kernel's socket diagnostics (one exact lookup),
// or read from its tables (tcp, then tcp6) where those cannot answer; empty when no such
// socket exists.
std::optional<SocketEntry> lookupSocket(const Endpoint& local, const Endpoint& remote);

// The local user whose socket is the other end of this connected socket: the kernel's word for
// a Unix socket, the socket table's for a TCP connection on this machine; empty when the other
// end is not on this machine or cannot be found.
std::optional<std::uint32_t> peerOwner(int connectedFd);

} // namespace vederiv
