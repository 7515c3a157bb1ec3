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
    // False for a stand-in without a display (offscreen, headless): its size means nothing, so
    // nothing is placed or remembered by it.
    virtual bool visibleToUser() const { return true; }
};

} // namespace platform
