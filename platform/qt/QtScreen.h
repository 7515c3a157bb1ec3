#pragma once

#include "platform/Screen.h"

namespace platform::qt {

class QtScreen : public Screen {
public:
    Size size() const override;
    Rect workArea() const override;
    int dpi() const override;
    int pixelScale() const override;
    bool visibleToUser() const override;
};

} // namespace platform::qt
