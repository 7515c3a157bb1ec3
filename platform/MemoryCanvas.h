#pragma once

#include "platform/Canvas.h"

#include <vector>

namespace platform {

// A canvas in plain memory, needing no toolkit: pixels, fills, copies and polygons are exact (at
// a scale above 1 they are drawn at the device pixels, and pictures of a lower scale enlarged
// smoothly).
// It has no font engine: text is drawn as one solid box per character (ascent high, half the
// pixel size wide) so that tests can still see where text lands. The desktop backend derives
// from it and draws real glyphs into the same memory.
class MemoryCanvas : public Canvas {
public:
    MemoryCanvas(int width, int height, Color fill = 0, int scale = 1);

    int width() const override { return width_; }
    int height() const override { return height_; }
    int scale() const override { return scale_; }
    const uint32_t* row(int y) const override { return pixels() + size_t(y) * deviceWidth_; }
    uint32_t* row(int y) override { return pixels() + size_t(y) * deviceWidth_; }

    Color pixel(int x, int y) const override;
    void setPixel(int x, int y, Color colour) override;
    void fillRect(const Rect& rect, Color colour) override;
    void copyFrom(const Canvas& source, Point sourceOrigin, const Rect& destination) override;
    void polygon(std::span<const Point> points, Color fill, Color outline = kInvalidColor) override;

    void drawText(Point anchor, std::string_view text, const FontSpec& font, Color colour,
                  TextAnchor how = TextAnchor::LeftBaseline,
                  std::span<const int> advances = {}) override;
    TextMetrics measureText(std::string_view text, const FontSpec& font) const override;
    void releasePixels() override;
    // Whether the pixels are in memory now: they are made on the first use (a hidden window's
    // back buffer takes no memory until it is drawn on) and released ones come back the same way.
    bool holdsPixels() const { return !pixels_.empty(); }

    // Number of characters (code points) in UTF-8 text.
    static size_t characterCount(std::string_view utf8);

protected:
    uint32_t* bits() { return pixels(); }

private:
    // A line of device pixels, at every step `thickness` wide and high (and one pixel more up
    // and left when thicker than one).
    void line(Point a, Point b, uint32_t px, int thickness);
    // Fills a rectangle given in device pixels, clipped.
    void fillDevice(const Rect& rect, uint32_t px);
    // Copies units of a source of another scale, resampled at this canvas's device pixels.
    void resampleFrom(const Canvas& source, Point sourceOrigin, const Rect& destination);
    // The pixels, made again (in the first colour) after a release.
    uint32_t* pixels() const {
        if (pixels_.empty() && deviceWidth_ > 0 && deviceHeight_ > 0)
            pixels_.assign(size_t(deviceWidth_) * deviceHeight_, fill_);
        return pixels_.data();
    }

    int width_;
    int height_;
    int scale_;
    int deviceWidth_;
    int deviceHeight_;
    uint32_t fill_;
    mutable std::vector<uint32_t> pixels_;
};

} // namespace platform
