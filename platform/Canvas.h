#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// A font as the drawing code asks for it. Sizes are pixel heights of the em square; points turn
// into pixels at a fixed 96 dpi whatever the screen's own resolution is.
struct FontSpec {
    std::string face = "Arial";
    int pixelSize = 12;
    int weight = 400; // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;

    static int pixelsFromPoints(int points) { return (points * 96 + 36) / 72; }
    static FontSpec fromPoints(int points, int weight = 400, bool underline = false) {
        FontSpec f;
        f.pixelSize = pixelsFromPoints(points);
        f.weight = weight;
        f.underline = underline;
        return f;
    }
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Where the anchor point of drawn text lies: on the baseline at the left end, the middle or the
// right end of the text, or at the top-left corner of the text's cell.
enum class TextAnchor { LeftBaseline, CentreBaseline, RightBaseline, LeftTop };

struct TextMetrics {
    int width = 0;   // advance of the whole text
    int ascent = 0;  // baseline to the top of the cell
    int descent = 0; // baseline to the bottom of the cell
    int height() const { return ascent + descent; }
};

// A 32-bit picture in memory: the back buffer, skin pictures, icons. Text is always drawn with a
// transparent background. Pixels are stored as 0xFFRRGGBB words (row()), while the colour
// arguments and results use Color (0x00BBGGRR).
//
// A canvas may hold more than one pixel per unit (scale(), 2 for a screen of twice the density):
// every drawing call takes units, and draws text, polygons and pictures of a lower scale at the
// full density, so the result is sharp on such a screen. The pixel words are the device pixels.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual int width() const = 0; // in units
    virtual int height() const = 0;
    Rect bounds() const { return {0, 0, width(), height()}; }

    // Device pixels per unit in each direction.
    virtual int scale() const { return 1; }
    int deviceWidth() const { return width() * scale(); }
    int deviceHeight() const { return height() * scale(); }

    // Row y of the pixel words (deviceWidth() of them); y must lie below deviceHeight().
    virtual const uint32_t* row(int y) const = 0;
    virtual uint32_t* row(int y) = 0;

    // In units: the pixel at the unit's top-left device pixel; setting fills the unit's pixels.
    // kInvalidColor outside the canvas; setting outside does nothing.
    virtual Color pixel(int x, int y) const = 0;
    virtual void setPixel(int x, int y, Color colour) = 0;
    virtual void fillRect(const Rect& rect, Color colour) = 0;
    // Copies destination.width() × destination.height() units from source, starting at
    // sourceOrigin; both sides are clipped. The source may be this canvas (no overlap handling).
    // A source of a lower scale is enlarged smoothly.
    virtual void copyFrom(const Canvas& source, Point sourceOrigin, const Rect& destination) = 0;
    // Filled polygon (even-odd), its edges traced in `outline` when that is not kInvalidColor.
    virtual void polygon(std::span<const Point> points, Color fill,
                         Color outline = kInvalidColor) = 0;

    // UTF-8 text. With `advances` each character moves the pen by its own value.
    virtual void drawText(Point anchor, std::string_view text, const FontSpec& font, Color colour,
                          TextAnchor how = TextAnchor::LeftBaseline,
                          std::span<const int> advances = {}) = 0;
    virtual TextMetrics measureText(std::string_view text, const FontSpec& font) const = 0;

    // Gives the pixels' memory back while nobody looks at them (the back buffer of a hidden
    // window). The canvas keeps its size; its next use finds it filled with its first colour.
    virtual void releasePixels() {}

    static constexpr uint32_t toPixel(Color c) {
        return 0xFF000000u | uint32_t(redOf(c)) << 16 | uint32_t(greenOf(c)) << 8 | blueOf(c);
    }
    static constexpr Color toColor(uint32_t px) {
        return rgb(uint8_t(px >> 16), uint8_t(px >> 8), uint8_t(px));
    }
};

} // namespace platform
