#pragma once

#include <string_view>

namespace vederiv {

// True for 127.0.0.0/8, ::1 and IPv4-mapped loopback (::ffff:127.x.x.x).
bool isLoopbackAddress(std::string_view address);

} // namespace vederiv
