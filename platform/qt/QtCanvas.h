#pragma once

#include "platform/Image.h"
#include "platform/MemoryCanvas.h"

namespace platform::qt {

// The memory canvas with real glyphs: text goes through QPainter onto the same pixels, with
// antialiasing, at the font's pixel size (so the screen's dpi never matters).
class QtCanvas : public MemoryCanvas {
public:
    using MemoryCanvas::MemoryCanvas;

    void drawText(Point anchor, std::string_view text, const FontSpec& font, Color colour,
                  TextAnchor how = TextAnchor::LeftBaseline,
                  std::span<const int> advances = {}) override;
    TextMetrics measureText(std::string_view text, const FontSpec& font) const override;
};

// Picture files through Qt's image readers.
class QtImageDecoder : public ImageDecoder {
public:
    std::unique_ptr<Canvas> decodeFile(const std::string& path) override;
};

// Lets "Arial" resolve to its metric-compatible stand-in on this desktop.
void installFontSubstitutes();

// Loads the font configuration and the usual face; safe on any thread once the application
// object exists, so that a worker can do it while the window is being made.
void warmUpFonts();

} // namespace platform::qt
