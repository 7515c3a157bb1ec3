// The one key update lists must be signed with, chosen when the program is built (see
// update/CMakeLists.txt). It stands alone in this file so that the choice touches nothing else.
#include "update/UpdateList.h"

#include <string>

namespace update {

namespace {

#if defined(NIMBOLT_UPDATE_PUBLIC_KEY)
// The publisher's key, 64 hex digits (checked by the build).
std::string KeyFromBuild() {
    const std::string_view hex = NIMBOLT_UPDATE_PUBLIC_KEY;
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}
#elif defined(NIMBOLT_UPDATE_TEST_KEY)
// The public half of the reference service's test key (server/update/UpdateSigningKey.cpp,
// whose private half is public too): test builds only.
constexpr unsigned char kTestKey[32] = {
    0xfc, 0x56, 0xca, 0x63, 0x0f, 0x6c, 0xa7, 0xb2, 0x25, 0x69, 0xf0, 0x58, 0xef, 0xce, 0xf6, 0x0d,
    0x6e, 0x0d, 0x04, 0xbf, 0x77, 0x66, 0x7a, 0x59, 0x7c, 0x62, 0x65, 0xc7, 0x17, 0x7b, 0x23, 0x2d};
#endif

} // namespace

std::string_view PublisherKey() {
#if defined(NIMBOLT_UPDATE_PUBLIC_KEY)
    static const std::string key = KeyFromBuild();
    return key;
#elif defined(NIMBOLT_UPDATE_TEST_KEY)
    return {reinterpret_cast<const char*>(kTestKey), sizeof kTestKey};
#else
    return {}; // no publisher: no list is trusted, no installer ever starts
#endif
}

} // namespace update
