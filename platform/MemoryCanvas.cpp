#include "platform/MemoryCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform {

MemoryCanvas::MemoryCanvas(int width, int height, Color fill)
    : width_(std::max(0, width)), height_(std::max(0, height)), fill_(toPixel(fill)),
      pixels_(size_t(width_) * height_, fill_) {}

void MemoryCanvas::releasePixels() {
    std::vector<uint32_t>().swap(pixels_);
}

Color MemoryCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return kInvalidColor;
    return toColor(row(y)[x]);
}

void MemoryCanvas::setPixel(int x, int y, Color colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    row(y)[x] = toPixel(colour);
}

void MemoryCanvas::fillRect(const Rect& rect, Color colour) {
    const Rect r = rect.intersected(bounds());
    const uint32_t px = toPixel(colour);
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(row(y) + r.left, row(y) + r.right, px);
}

void MemoryCanvas::copyFrom(const Canvas& source, Point sourceOrigin, const Rect& destination) {
    // Clip against both canvases while keeping source and destination in step.
    int dx = destination.left, dy = destination.top;
    int sx = sourceOrigin.x, sy = sourceOrigin.y;
    int w = destination.width(), h = destination.height();
    auto clip = [](int& d, int& s, int& len, int dLimit, int sLimit) {
        const int shift = std::max({0, -d, -s});
        d += shift;
        s += shift;
        len -= shift;
        len = std::min({len, dLimit - d, sLimit - s});
    };
    clip(dx, sx, w, width_, source.width());
    clip(dy, sy, h, height_, source.height());
    if (w <= 0 || h <= 0)
        return;
    if (&source == this && sy < dy) {
        for (int i = h - 1; i >= 0; --i)
            std::memmove(row(dy + i) + dx, source.row(sy + i) + sx, size_t(w) * 4);
        return;
    }
    for (int i = 0; i < h; ++i)
        std::memmove(row(dy + i) + dx, source.row(sy + i) + sx, size_t(w) * 4);
}

void MemoryCanvas::line(Point a, Point b, uint32_t px) {
    int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
    int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (a.x >= 0 && a.y >= 0 && a.x < width_ && a.y < height_)
            row(a.y)[a.x] = px;
        if (a == b)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            a.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            a.y += sy;
        }
    }
}

void MemoryCanvas::polygon(std::span<const Point> points, Color fill, Color outline) {
    if (points.size() < 2)
        return;
    int top = points[0].y, bottom = points[0].y;
    for (const Point& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, height_ - 1);
    const uint32_t fillPx = toPixel(fill);
    std::vector<double> crossings;
    for (int y = top; y <= bottom; ++y) {
        // Sample each row at the pixel centres; a pixel is inside when its centre is.
        const double cy = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            if ((a.y <= cy) == (b.y <= cy))
                continue;
            crossings.push_back(a.x + (cy - a.y) * double(b.x - a.x) / double(b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int from = std::max(0, int(std::ceil(crossings[i] - 0.5)));
            const int to = std::min(width_, int(std::ceil(crossings[i + 1] - 0.5)));
            if (from < to)
                std::fill(row(y) + from, row(y) + to, fillPx);
        }
    }
    if (outline == kInvalidColor)
        return;
    for (size_t i = 0; i < points.size(); ++i)
        line(points[i], points[(i + 1) % points.size()], toPixel(outline));
}

size_t MemoryCanvas::characterCount(std::string_view utf8) {
    return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

TextMetrics MemoryCanvas::measureText(std::string_view text, const FontSpec& font) const {
    TextMetrics m;
    m.ascent = (font.pixelSize * 3 + 2) / 4;
    m.descent = font.pixelSize - m.ascent;
    m.width = int(characterCount(text)) * std::max(1, font.pixelSize / 2);
    return m;
}

void MemoryCanvas::drawText(Point anchor, std::string_view text, const FontSpec& font, Color colour,
                            TextAnchor how, std::span<const int> advances) {
    const TextMetrics m = measureText(text, font);
    const int step = std::max(1, font.pixelSize / 2);
    int width = m.width;
    if (!advances.empty()) {
        width = 0;
        for (size_t i = 0; i < characterCount(text); ++i)
            width += i < advances.size() ? advances[i] : step;
    }
    int x = anchor.x, baseline = anchor.y;
    switch (how) {
    case TextAnchor::LeftBaseline:
        break;
    case TextAnchor::CentreBaseline:
        x -= width / 2;
        break;
    case TextAnchor::RightBaseline:
        x -= width;
        break;
    case TextAnchor::LeftTop:
        baseline += m.ascent;
        break;
    }
    const int start = x;
    size_t index = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue; // continuation byte of the previous character
        const int advance = index < advances.size() ? advances[index] : step;
        if (text[i] != ' ')
            fillRect({x, baseline - m.ascent, x + std::max(1, advance - 1), baseline}, colour);
        x += advance;
        ++index;
    }
    if (font.underline)
        fillRect({start, baseline + 1, x, baseline + 2}, colour);
}

} // namespace platform
