#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vederiv {

// What the service offers to the program's downloader: a signed list of two files, a data
// file and a stand-in installer that only appends its arguments to the file named by its first
// argument (in its current folder) and changes nothing else.
constexpr const char* kOfferedVersion = "7.1";
constexpr const char* kInstallerName = "nimbolt-setup";
constexpr const char* kPackageName = "nimbolt-7.1.dat";
constexpr const char* kInstallerMarker = "installer-ran.txt";

// Contents of a file under /Files/ by its name; empty when there is no such file.
std::string UpdateFileContents(std::string_view name);

// How long a list the service signs may be used: a week from when it was asked for.
constexpr std::int64_t kUpdateListLifetimeSeconds = 7 * 86400;

// The list for a client that reached the service at `selfBase` ("http://host:port") at `now`
// (seconds since 1970), installing `version` and expiring a lifetime later, signed with the
// service's update key.
std::string SignedUpdateList(const std::string& selfBase, std::int64_t now,
                             std::string_view version = kOfferedVersion);

// The list's unsigned part (tag, program, run mode, files, digests, version, expiry), each
// field ending in "|".
std::string UnsignedUpdateList(const std::string& selfBase, std::int64_t now,
                               std::string_view version = kOfferedVersion);

// `text` followed by its "ed25519:" field, signed with `seed` (32 raw bytes; empty: the
// service's own update key). Tests sign lists of their own with it.
std::string SignUpdateList(const std::string& text, std::string_view seed = {});

// CRC-16/ARC and lower-case hex SHA-256, as the downloader checks them.
std::uint16_t UpdateCrc16(std::string_view bytes);
std::string UpdateSha256(std::string_view bytes);

} // namespace vederiv
