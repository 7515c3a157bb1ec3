#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// Plain value types shared by the desktop interfaces: points, rectangles, regions and colours.
namespace platform {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are exclusive: (0, 0, 940, 715) covers 940 × 715 pixels.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    Rect intersected(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        return r.empty() ? Rect{} : r;
    }
    Rect translated(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    static Rect fromSize(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A window shape: the union of its rectangles. An empty list shows nothing of the window.
using Region = std::vector<Rect>;

// 0x00BBGGRR, as the design's colours are built: R | G << 8 | B << 16.
using Color = uint32_t;
constexpr Color kInvalidColor = 0xFFFFFFFF; // pixel read outside a canvas

constexpr Color rgb(uint8_t r, uint8_t g, uint8_t b) {
    return Color(r) | Color(g) << 8 | Color(b) << 16;
}
constexpr uint8_t redOf(Color c) {
    return c & 0xFF;
}
constexpr uint8_t greenOf(Color c) {
    return (c >> 8) & 0xFF;
}
constexpr uint8_t blueOf(Color c) {
    return (c >> 16) & 0xFF;
}

} // namespace platform
