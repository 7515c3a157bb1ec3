#pragma once

#include "platform/Canvas.h"

#include <memory>
#include <string>

namespace platform {

// Decodes picture files (JPEG, BMP, PNG, GIF; the first frame of a GIF) into canvases.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // nullptr when the file is missing or cannot be decoded.
    virtual std::unique_ptr<Canvas> decodeFile(const std::string& path) = 0;
    // A hint that `path` is wanted soon: a decoder may start on it now, on another thread.
    // decodeFile still returns what the file holds when it is called.
    virtual void decodeAhead(const std::string& /*path*/) {}
    // Lets go of what was decoded ahead and not asked for since.
    virtual void dropDecodedAhead() {}
};

} // namespace platform
