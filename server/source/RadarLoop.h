#pragma once

#include "server/source/ReadReply.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vederiv {

// The radar loops the weather API's operators publish: one animated GIF per radar, replaced
// every few minutes.

// A loop larger than this is refused unread: a radar's loop is a few hundred kilobytes to a
// few megabytes.
inline constexpr std::size_t kMaxLoopBytes = 8 * 1024 * 1024;

// The path of a radar's loop on the pictures' server: "/ridge/standard/KDIX_loop.gif".
std::string radarLoopPath(const std::string& station);

// A loop as kept: its bytes, served as they came.
struct KeptLoop final : ReadReply {
    std::shared_ptr<const std::string> picture;
};

// The loop when the body is a GIF of a sensible size (its screen at least 1 x 1 and at most
// 4096 x 4096 pixels) within kMaxLoopBytes; empty for anything else.
std::shared_ptr<const KeptLoop> readLoopPicture(std::string_view body);

} // namespace vederiv
