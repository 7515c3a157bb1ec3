#include "ui/drawing/BoltDrawing.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace ui::drawing {

platform::Color DesignColour(int r, int g, int b) {
    return platform::rgb(uint8_t(r), uint8_t(g), uint8_t(b));
}

std::string FirstCharacters(std::string_view text, size_t count) {
    size_t end = 0, seen = 0;
    for (; end < text.size(); ++end) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && seen++ == count)
            break;
    }
    return std::string(text.substr(0, end));
}

void DrawTitleText(platform::Canvas& canvas, platform::Point at, std::string_view text,
                   const platform::FontSpec& font, platform::Color colour, platform::Color shadow,
                   int depth, platform::TextAnchor how) {
    const int d = int16_t(uint16_t(uint32_t(depth) & 0xFFFFu));
    if (d != 0)
        canvas.drawText({at.x + d, at.y + d}, text, font, shadow, how);
    canvas.drawText(at, text, font, colour, how);
}

void DrawDataText(platform::Canvas& canvas, platform::Point at, std::string_view text,
                  const platform::FontSpec& font, platform::Color colour, platform::Color shadow,
                  int depth, platform::TextAnchor how) {
    // Far beyond any canvas either way; the bound keeps the arithmetic defined for any stored
    // depth.
    const int d = std::clamp(depth, -32768, 32767);
    canvas.drawText({at.x + d, at.y + std::abs(d)}, text, font, shadow, how);
    canvas.drawText(at, text, font, colour, how);
}

} // namespace ui::drawing
