#include "server/handlers/KindHandler.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace vederiv {

namespace {

constexpr int kFirstDownloadedCode = 158;
constexpr int kWidth = 50;
constexpr int kHeight = 42;

void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The code from "Cond%03d.bmp" at the end of the path; -1 for any other name.
int codeOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    std::string_view name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
    if (name.size() < 8 || !startsWithIgnoringCase(name, "Cond") ||
        !equalsIgnoringCase(name.substr(name.size() - 4), ".bmp"))
        return -1;
    std::string_view digits = name.substr(4, name.size() - 8);
    if (digits.empty() || digits.size() > 3)
        return -1;
    for (char c : digits)
        if (c < '0' || c > '9')
            return -1;
    return std::atoi(std::string(digits).c_str());
}

// A 50 × 42 picture, 24 bits, bottom-up: a sky of a colour from the code with a yellow disc
// and a band of the code's second colour, so each code looks different.
std::string conditionPicture(int code) {
    const std::uint32_t rowBytes = (kWidth * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = rowBytes * kHeight;
    std::string out = "BM";
    put32(out, 54 + pixelBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, kWidth);
    put32(out, kHeight);
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, pixelBytes);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    const unsigned skyR = 40 + (code * 37) % 120, skyG = 90 + (code * 53) % 100, skyB = 200;
    const unsigned bandR = (code * 91) % 256, bandG = 60, bandB = (code * 29) % 256;
    for (int row = 0; row < kHeight; ++row) {
        const int y = kHeight - 1 - row; // top-down y of this bottom-up row
        std::string line;
        for (int x = 0; x < kWidth; ++x) {
            const int dx = x - 16, dy = y - 15;
            unsigned r = skyR, g = skyG, b = skyB;
            if (dx * dx + dy * dy <= 81) {
                r = 250, g = 210, b = 40;
            } else if (y >= 30) {
                r = bandR, g = bandG, b = bandB;
            }
            line += static_cast<char>(b);
            line += static_cast<char>(g);
            line += static_cast<char>(r);
        }
        line.resize(rowBytes, '\0');
        out += line;
    }
    return out;
}

} // namespace

// The pictures of condition codes the program does not have (158 and up), as BMP files.
ServiceReply replyForecastIcon(const ServiceRequest& request, const ServiceContext& /*context*/) {
    const int code = codeOf(request.rawPath);
    if (code < kFirstDownloadedCode)
        return ServiceReply{404, "not found\n"};
    return ServiceReply{200, conditionPicture(code), "image/bmp"};
}

} // namespace vederiv
