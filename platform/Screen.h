#pragma once

#include "platform/Geometry.h"

namespace platform {

// The primary screen as the window placement code sees it.
class Screen {
public:
    virtual ~Screen() = default;
    virtual Size size() const = 0;     // the whole screen
    virtual Rect workArea() const = 0; // without panels and docks
    virtual int dpi() const = 0;       // logical dots per inch (96 on a plain screen)
    // Device pixels per unit of window coordinates, rounded up (2 on a screen of twice the
    // density): the window is drawn at this many pixels per unit.
    virtual int pixelScale() const { return 1; }
    // False for a stand-in without a display (offscreen, headless): its size means nothing, so
    // nothing is placed or remembered by it.
    virtual bool visibleToUser() const { return true; }
};

} // namespace platform
