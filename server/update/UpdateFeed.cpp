#include "server/update/UpdateFeed.h"

#include "server/update/UpdateSigningKey.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace vederiv {

namespace {

std::string Hex(const unsigned char* bytes, size_t length) {
    std::string out;
    char pair[3];
    for (size_t i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        out += pair;
    }
    return out;
}

std::string PackageBytes() {
    // Deterministic letters and digits, short enough that tests can send altered copies
    // through the control form.
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string bytes;
    uint32_t state = 0x1234567u;
    for (int i = 0; i < 2000; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.push_back(kAlphabet[(state >> 16) % 62]);
    }
    return bytes;
}

} // namespace

std::string UpdateFileContents(std::string_view name) {
    if (name == kInstallerName)
        return "#!/bin/sh\n"
               "# Stand-in installer of the reference service: notes that it ran, nothing else.\n"
               "[ -n \"$1\" ] || exit 1\n"
               "echo \"ran $*\" >> \"./$1\"\n";
    if (name == kPackageName)
        return PackageBytes();
    return {};
}

std::uint16_t UpdateCrc16(std::string_view bytes) {
    std::uint16_t crc = 0;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : (crc >> 1);
    }
    return crc;
}

std::string UpdateSha256(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    return Hex(digest, length);
}

std::string UnsignedUpdateList(const std::string& selfBase, std::int64_t now,
                               std::string_view version) {
    std::string list = std::string("47|") + kInstallerName + " " + kInstallerMarker + "|1|2|";
    std::string digests = "sha256:";
    for (const char* name : {kPackageName, kInstallerName}) {
        const std::string bytes = UpdateFileContents(name);
        list += selfBase + "/Files/" + name + "|" + std::to_string(bytes.size()) + "|" +
                std::to_string(UpdateCrc16(bytes)) + "|";
        digests += (digests.size() > 7 ? "," : "") + UpdateSha256(bytes);
    }
    return list + digests + "|version:" + std::string(version) +
           "|expires:" + std::to_string(now + kUpdateListLifetimeSeconds) + "|";
}

std::string SignUpdateList(const std::string& text, std::string_view seed) {
    if (seed.empty())
        seed = UpdateSigningSeed();
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                     reinterpret_cast<const unsigned char*>(seed.data()),
                                     seed.size()),
        EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char signature[64];
    size_t length = sizeof signature;
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), signature, &length,
                       reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1)
        return text; // unsigned: the program downloads but never runs it
    return text + "ed25519:" + Hex(signature, length) + "|";
}

std::string SignedUpdateList(const std::string& selfBase, std::int64_t now,
                             std::string_view version) {
    return SignUpdateList(UnsignedUpdateList(selfBase, now, version));
}

} // namespace vederiv
