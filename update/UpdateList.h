#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace update {

constexpr int kMaxListedFiles = 20;
constexpr size_t kMaxFileAddress = 1024;
constexpr size_t kMaxProgram = 80;
constexpr size_t kMaxParameters = 49;
constexpr size_t kMaxLocalName = 80;
constexpr size_t kMaxListVersion = 16;

// One file of an update list.
struct UpdateFile {
    std::string address;
    int size = 0;
    int checksum = 0;      // CRC-16/ARC of the whole file
    std::string localName; // the address after its last "/"
    std::string sha256;    // lower-case hex from the signed trailer; empty without one
};

// An update list: "47...|program [parameters]|runMode|count|" then address|size|checksum| per
// file. A signing service adds fields after the last file, which older readers ignore:
//   "sha256:" followed by one hex digest per file, comma-separated,
//   "version:" the version the list installs ("7.1"),
//   "expires:" the time (seconds since 1970) after which the list is stale, and
//   "ed25519:" followed by the signature (128 hex digits) of every byte of the reply before
//   that field (so it also covers the digests, the version and the expiry).
// A list from a service that does not sign parses the same, but nothing of it is fetched or run.
struct UpdateList {
    std::string program;
    std::string parameters;
    int runMode = 0;
    std::vector<UpdateFile> files;
    std::string version;    // what the list installs; empty when it names none
    int64_t expires = 0;    // seconds since 1970; 0 when it names none
    std::string signedPart; // the bytes the signature covers
    std::string signature;  // hex digits; empty when the list is unsigned
};

// Parses a list reply; nullopt when it is bad (wrong tag, a field without its "|", a number
// that is not decimal, more than kMaxListedFiles files, a field longer than its space, a local
// name that is not safe or that two files share, a digest count that does not match).
std::optional<UpdateList> ParseUpdateList(std::string_view reply);

// The program and its parameters from the list's program field: split at the first blank when
// that blank is at position 5 or later, else the whole field is the program.
void SplitProgramField(std::string_view field, std::string& program, std::string& parameters);

// Whether `name` may be used as a file name inside the download folder: 1 to 80 characters of
// letters, digits, '.', '_', '-' and '+', not starting with '.', so it can neither leave the
// folder nor hide in it.
bool IsSafeLocalName(std::string_view name);

// CRC-16/ARC (reflected polynomial 0xA001, initial value 0, no final inversion).
uint16_t Crc16Arc(std::string_view bytes, uint16_t crc = 0);
// Of a whole file; nullopt when it cannot be read. `size` receives its length.
std::optional<uint16_t> Crc16ArcOfFile(const std::string& path, int64_t* size = nullptr);

// Lower-case hex SHA-256 of a whole file; empty when it cannot be read.
std::string Sha256OfFile(const std::string& path);

// Whether `signatureHex` is a valid Ed25519 signature of `message` by `publicKey` (32 raw
// bytes).
bool VerifyListSignature(std::string_view message, std::string_view signatureHex,
                         std::string_view publicKey);

// Why `list` may not be acted on (empty when it may): it must be signed by `publicKey`, name
// exactly `version` (so an older signed list cannot be replayed for a newer offer) and an
// expiry after `now`, carry a digest for every file and run one of its own files.
std::string WhyListIsUntrusted(const UpdateList& list, std::string_view publicKey,
                               std::string_view version, int64_t now);

// The key update lists must be signed with (32 raw bytes), chosen when the program is built;
// empty when the build names none, and then no list is trusted.
std::string_view PublisherKey();

} // namespace update
