#pragma once

#include "platform/Canvas.h"
#include "platform/EventLoop.h"

#include <string>
#include <string_view>

namespace ui::drawing {

// A design colour from its three integers, each taken as a byte.
platform::Color DesignColour(int r, int g, int b);

// The first `count` characters of UTF-8 text (never a part of one).
std::string FirstCharacters(std::string_view text, size_t count);

// Base of the drawing elements: where the element lies in the back buffer, the owner window its
// messages go to, and the canvas it last drew on.
class CBoltDrawing {
public:
    virtual ~CBoltDrawing() = default;

    platform::Rect rect;
    platform::TargetId owner = 0;
    platform::Canvas* target = nullptr;
};

// Text of the title line (title, partner name, share link, counter): the shadow is drawn only
// when the low 16 bits of `depth` are not zero, offset by those bits as a signed number in both
// directions; then the text itself at `at`.
void DrawTitleText(platform::Canvas& canvas, platform::Point at, std::string_view text,
                   const platform::FontSpec& font, platform::Color colour, platform::Color shadow,
                   int depth, platform::TextAnchor how);

// Text of the live data (and the compass): the shadow is always drawn, at (x + d, y + |d|), so a
// depth of 0 puts it right under the text; then the text itself.
void DrawDataText(platform::Canvas& canvas, platform::Point at, std::string_view text,
                  const platform::FontSpec& font, platform::Color colour, platform::Color shadow,
                  int depth, platform::TextAnchor how);

} // namespace ui::drawing
