#pragma once

#include "platform/Screen.h"

namespace fakes {

// A screen whose size, work area and dpi the test sets.
class FakeScreen : public platform::Screen {
public:
    platform::Size size() const override { return screenSize; }
    platform::Rect workArea() const override { return area; }
    int dpi() const override { return dotsPerInch; }
    int pixelScale() const override { return scale; }

    // Sets the screen and a work area of the same size.
    void resize(platform::Size s) {
        screenSize = s;
        area = {0, 0, s.width, s.height};
    }

    platform::Size screenSize{1280, 1024};
    platform::Rect area{0, 0, 1280, 1024};
    int dotsPerInch = 96;
    int scale = 1;
};

} // namespace fakes
