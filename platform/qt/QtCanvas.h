#pragma once

#include "platform/Image.h"
#include "platform/MemoryCanvas.h"

#include <QImage>

#include <future>
#include <map>
#include <mutex>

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
    void releasePixels() override;

private:
    // The pixels as an image Qt paints on, made again when they move.
    QImage& paintTarget();
    QImage target_;
};

// Picture files through Qt's image readers. A file decoded ahead is used only when it is still
// the same file (device, inode, size and time of change) as when its decoding began and ended.
class QtImageDecoder : public ImageDecoder {
public:
    QtImageDecoder();
    ~QtImageDecoder() override; // waits for the pictures still being decoded ahead
    std::unique_ptr<Canvas> decodeFile(const std::string& path) override;
    void decodeAhead(const std::string& path) override;
    void dropDecodedAhead() override;
    // Waits until every picture asked for ahead is decoded; they stay ready.
    void finishDecodingAhead();

private:
    struct Ahead;
    std::mutex mutex_;
    std::map<std::string, std::future<Ahead>> ahead_;
};

// Lets "Arial" resolve to its metric-compatible stand-in on this desktop.
void installFontSubstitutes();

// Loads the font configuration, the usual face and the image reader plugins the skins need;
// safe on any thread once the application object exists, so that a worker can do it while the
// window is being made.
void warmUpDrawing();

} // namespace platform::qt
