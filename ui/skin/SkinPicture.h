#pragma once

#include "platform/Canvas.h"
#include "platform/Image.h"

#include <memory>
#include <string>

namespace ui::skin {

// A skin picture decoded once and kept ready for plain block copies: the background, the brand
// and affiliate logos, the navigation bar images, a forecast day's icon.
class CSkinPicture {
public:
    explicit CSkinPicture(platform::ImageDecoder& decoder) : decoder_(&decoder) {}

    // 1 when the file decoded: the picture is replaced, the name kept and the picture shown.
    // An empty name or a file that does not decode hides the holder and keeps the old picture.
    int LoadFromFile(const std::string& fileName);
    // The same with one of the program's built-in bitmaps.
    int LoadFromResource(int resourceId);

    // The whole picture at the destination rectangle, when shown and loaded.
    void Draw(platform::Canvas& target) const;
    // The destination's size, taken from `source` of the picture.
    void DrawPart(platform::Canvas& target, platform::Point source,
                  const platform::Rect& destination) const;

    // nullptr until a picture loaded (and after Release).
    const platform::Canvas* picture() const { return picture_.get(); }
    // Lets the decoded picture go (a hidden window's background); loading it again brings it
    // back. Name, size and flags stay.
    void Release() { picture_.reset(); }

    int width = 0;
    int height = 0;
    bool loaded = false;
    bool shown = false;
    platform::Rect rect; // destination in the back buffer
    std::string fileName;

private:
    int take(std::unique_ptr<platform::Canvas> decoded, const std::string& name);

    platform::ImageDecoder* decoder_;
    std::unique_ptr<platform::Canvas> picture_;
};

} // namespace ui::skin
