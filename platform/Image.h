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
};

} // namespace platform
