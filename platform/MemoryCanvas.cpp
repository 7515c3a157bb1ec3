#include "platform/MemoryCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {

MemoryCanvas::MemoryCanvas(int width, int height, Color fill, int scale)
    : width_(std::max(0, width)), height_(std::max(0, height)), scale_(std::clamp(scale, 1, 4)),
      deviceWidth_(width_ * scale_), deviceHeight_(height_ * scale_), fill_(toPixel(fill)) {}

void MemoryCanvas::releasePixels() {
    std::vector<uint32_t>().swap(pixels_);
}

Color MemoryCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return kInvalidColor;
    return toColor(row(y * scale_)[x * scale_]);
}

void MemoryCanvas::setPixel(int x, int y, Color colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    if (scale_ == 1) {
        row(y)[x] = toPixel(colour);
        return;
    }
    fillDevice({x * scale_, y * scale_, (x + 1) * scale_, (y + 1) * scale_}, toPixel(colour));
}

void MemoryCanvas::fillDevice(const Rect& rect, uint32_t px) {
    const Rect r = rect.intersected({0, 0, deviceWidth_, deviceHeight_});
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(row(y) + r.left, row(y) + r.right, px);
}

void MemoryCanvas::fillRect(const Rect& rect, Color colour) {
    const Rect r = rect.intersected(bounds());
    if (r.empty())
        return;
    fillDevice({r.left * scale_, r.top * scale_, r.right * scale_, r.bottom * scale_},
               toPixel(colour));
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
    if (source.scale() != scale_) {
        resampleFrom(source, {sx, sy}, {dx, dy, dx + w, dy + h});
        return;
    }
    const int s = scale_;
    const size_t bytes = size_t(w) * s * 4;
    if (&source == this && sy < dy) {
        for (int i = h * s - 1; i >= 0; --i)
            std::memmove(row(dy * s + i) + dx * s, source.row(sy * s + i) + sx * s, bytes);
        return;
    }
    for (int i = 0; i < h * s; ++i)
        std::memmove(row(dy * s + i) + dx * s, source.row(sy * s + i) + sx * s, bytes);
}

namespace {

// Where one device pixel of a resampled copy takes its colour from: two neighbouring source
// pixels and the weight of the second (of 256).
struct Tap {
    int first;
    int second;
    int weight;
};

// The taps of `count` device pixels over `span` source pixels starting at `origin`: bilinear,
// with pixel centres matched, and never reaching outside the part copied (a picture's parts
// are often pieces of one sheet).
std::vector<Tap> Taps(int count, int origin, int span, double step) {
    std::vector<Tap> taps(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, double(span - 1));
        const int first = int(at);
        const int second = std::min(first + 1, span - 1);
        taps[size_t(i)] = {origin + first, origin + second, int((at - first) * 256 + 0.5)};
    }
    return taps;
}

uint32_t Mix(uint32_t a, uint32_t b, int weight) {
    const uint32_t w = uint32_t(weight), v = 256 - w;
    const uint32_t rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    const uint32_t g = (((a & 0x00FF00) * v + (b & 0x00FF00) * w) >> 8) & 0x00FF00;
    return 0xFF000000u | rb | g;
}

} // namespace

void MemoryCanvas::resampleFrom(const Canvas& source, Point sourceOrigin, const Rect& destination) {
    const int from = source.scale();
    const double step = double(from) / scale_;
    const std::vector<Tap> columns =
        Taps(destination.width() * scale_, sourceOrigin.x * from, destination.width() * from, step);
    const std::vector<Tap> rows = Taps(destination.height() * scale_, sourceOrigin.y * from,
                                       destination.height() * from, step);
    for (size_t j = 0; j < rows.size(); ++j) {
        const uint32_t* upper = source.row(rows[j].first);
        const uint32_t* lower = source.row(rows[j].second);
        uint32_t* out = row(destination.top * scale_ + int(j)) + destination.left * scale_;
        for (const Tap& column : columns) {
            const uint32_t top = Mix(upper[column.first], upper[column.second], column.weight);
            const uint32_t bottom = Mix(lower[column.first], lower[column.second], column.weight);
            *out++ = Mix(top, bottom, rows[j].weight);
        }
    }
}

void MemoryCanvas::line(Point a, Point b, uint32_t px, int thickness) {
    int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
    int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (thickness == 1) {
            if (a.x >= 0 && a.y >= 0 && a.x < deviceWidth_ && a.y < deviceHeight_)
                row(a.y)[a.x] = px;
        } else {
            // The unit's pixels and one more up and left: the fill, sampled at every device
            // pixel, then meets the outline on either side of a slanted edge.
            fillDevice({a.x - 1, a.y - 1, a.x + thickness, a.y + thickness}, px);
        }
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

void MemoryCanvas::polygon(std::span<const Point> units, Color fill, Color outline) {
    if (units.size() < 2)
        return;
    // Corners in device pixels: the same shape, sampled at every device pixel.
    std::vector<Point> points(units.begin(), units.end());
    for (Point& p : points)
        p = {p.x * scale_, p.y * scale_};
    int top = points[0].y, bottom = points[0].y;
    for (const Point& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, deviceHeight_ - 1);
    const uint32_t fillPx = toPixel(fill);
    std::vector<double> crossings;
    for (int y = top; y <= bottom; ++y) {
        // Sample each row at the pixel centres; a pixel is inside when its centre is.
        const double cy = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            // Each edge taken from its upper end: an edge two polygons share crosses a row at
            // exactly the same place for both, so they meet without a gap.
            Point a = points[i];
            Point b = points[(i + 1) % points.size()];
            if (b.y < a.y)
                std::swap(a, b);
            if ((a.y <= cy) == (b.y <= cy))
                continue;
            crossings.push_back(a.x + (cy - a.y) * double(b.x - a.x) / double(b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int from = std::max(0, int(std::ceil(crossings[i] - 0.5)));
            const int to = std::min(deviceWidth_, int(std::ceil(crossings[i + 1] - 0.5)));
            if (from < to)
                std::fill(row(y) + from, row(y) + to, fillPx);
        }
    }
    if (outline == kInvalidColor)
        return;
    // The outline one unit wide, as at the plain scale.
    for (size_t i = 0; i < points.size(); ++i)
        line(points[i], points[(i + 1) % points.size()], toPixel(outline), scale_);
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
