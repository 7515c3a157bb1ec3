#include "ui/tray/TemperatureIcon.h"

#include "platform/MemoryCanvas.h"

#include <vector>

namespace ui::tray {

namespace {

// Arial's cell is 1.117 em (2288 of 2048 units); the icon fonts are given by cell height.
int emFromCellHeight(int cell) {
    return (cell * 2048 + 1144) / 2288;
}

// Every key-coloured pixel that touches the text (its eight neighbours) takes the outline colour.
void DrawOutline(platform::Canvas& image, platform::Color key, platform::Color outline) {
    const int w = image.width(), h = image.height();
    std::vector<bool> ink(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ink[static_cast<size_t>(y * w + x)] = image.pixel(x, y) != key;
    const auto inkAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && ink[static_cast<size_t>(y * w + x)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (inkAt(x, y))
                continue;
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy)
                for (int dx = -1; dx <= 1 && !touches; ++dx)
                    touches = inkAt(x + dx, y + dy);
            if (touches)
                image.setPixel(x, y, outline);
        }
}

} // namespace

platform::Color OutlineFor(platform::Color text) {
    // Light or dark by luma; the colour keeps red in the low byte.
    const int r = static_cast<int>(text & 0xFF), g = static_cast<int>((text >> 8) & 0xFF),
              b = static_cast<int>((text >> 16) & 0xFF);
    return 299 * r + 587 * g + 114 * b >= 128 * 1000 ? kTrayDarkOutline : kTrayLightOutline;
}

TemperatureLayout LayoutTemperature(int t, platform::Color colour, bool largeFonts) {
    TemperatureLayout l{};
    const bool wide = t > 99 || t < -9; // three digits, or a minus and two
    if (largeFonts) {
        l.size = 48;
        l.top = 2;
        l.font.pixelSize = emFromCellHeight(28);
        if (wide)
            l.advances = {14, 18, 18};
        else if (t >= 0 && t <= 9)
            l.advances = {36, 12, 18};
        else
            l.advances = {19, 18, 11};
    } else {
        l.size = 32;
        l.top = 0;
        l.font.pixelSize = emFromCellHeight(19);
        if (wide)
            l.advances = {8, 12, 12};
        else
            l.advances = {12, 12, 6};
    }
    l.font.weight = 700;
    l.text = std::to_string(t);
    if (l.text.size() < 3)
        l.text += "°";
    l.colour = colour == 0 ? kTrayDefaultText : colour;
    if (t >= 100)
        l.colour = kTrayHotText;
    l.key = l.colour == kTrayKeyColour ? kTrayKeyColourAlt : kTrayKeyColour;
    l.outline = OutlineFor(l.colour);
    return l;
}

TrayImagePtr BuildTemperatureIcon(platform::Desktop& desktop, int t, platform::Color colour,
                                  bool largeFonts) {
    const TemperatureLayout l = LayoutTemperature(t, colour, largeFonts);
    auto image = desktop.createCanvas({l.size, l.size});
    if (!image || image->width() != l.size || image->height() != l.size)
        return nullptr;
    // The text cell's own background is the key colour too, so drawing over the filled square
    // is the same as drawing it opaquely.
    image->fillRect(image->bounds(), l.key);
    image->drawText({-1, l.top}, l.text, l.font, l.colour, platform::TextAnchor::LeftTop,
                    l.advances);
    DrawOutline(*image, l.key, l.outline);
    auto mask = std::make_unique<platform::MemoryCanvas>(l.size, l.size);
    for (int y = 0; y < l.size; ++y)
        for (int x = 0; x < l.size; ++x)
            if (image->pixel(x, y) == l.key)
                mask->setPixel(x, y, 0xFFFFFF);
    auto icon = std::make_shared<TrayImage>();
    icon->image = std::move(image);
    icon->mask = std::move(mask);
    return icon;
}

} // namespace ui::tray
