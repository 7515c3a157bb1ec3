#include "server/source/RadarLoop.h"

namespace vederiv {

namespace {

constexpr std::size_t kGifHeaderBytes = 13; // signature, screen size, flags, colour, aspect
constexpr unsigned kLargestSide = 4096;

unsigned littleEndian16(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8);
}

} // namespace

std::string radarLoopPath(const std::string& station) {
    return "/ridge/standard/" + station + "_loop.gif";
}

std::shared_ptr<const KeptLoop> readLoopPicture(std::string_view body) {
    if (body.size() < kGifHeaderBytes || body.size() > kMaxLoopBytes)
        return nullptr;
    if (!body.starts_with("GIF87a") && !body.starts_with("GIF89a"))
        return nullptr;
    const unsigned width = littleEndian16(body, 6), height = littleEndian16(body, 8);
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide)
        return nullptr;
    auto kept = std::make_shared<KeptLoop>();
    kept->picture = std::make_shared<const std::string>(body);
    return kept;
}

} // namespace vederiv
