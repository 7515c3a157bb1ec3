#pragma once

#include "platform/Desktop.h"
#include "ui/tray/TrayImage.h"

#include <array>
#include <string>

namespace ui::tray {

constexpr platform::Color kTrayKeyColour = 0x969696;
constexpr platform::Color kTrayKeyColourAlt = 0x323232; // when the text itself is 0x969696
constexpr platform::Color kTrayDefaultText = 0x0A0A0A;  // a colour of 0 means this
constexpr platform::Color kTrayHotText = 0x0000FF;      // red, from 100 degrees on
constexpr platform::Color kTrayDarkOutline = 0x000000;  // around light digits
constexpr platform::Color kTrayLightOutline = 0xFFFFFF; // around dark digits

// The outline that sets the digits off from any panel: dark around light text, light around
// dark text, so that white digits read on a light panel and black ones on a dark panel.
platform::Color OutlineFor(platform::Color text);

// How a temperature is laid out in the icon.
struct TemperatureLayout {
    int size;                    // square, pixels
    std::string text;            // digits, with a degree sign when there are fewer than three
    std::array<int, 3> advances; // per character
    int top;                     // y of the text cell
    platform::FontSpec font;
    platform::Color colour;
    platform::Color outline; // one pixel around the text
    platform::Color key;     // background, see-through in the mask
};
TemperatureLayout LayoutTemperature(int t, platform::Color colour, bool largeFonts);

// `BuildTemperatureIcon`: the temperature t (whole degrees) on a square of the key colour,
// ringed by a one-pixel outline, with a mask that is see-through exactly where the key colour
// remains. Null when no canvas could be made.
TrayImagePtr BuildTemperatureIcon(platform::Desktop& desktop, int t, platform::Color colour,
                                  bool largeFonts);

} // namespace ui::tray
