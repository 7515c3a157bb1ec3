#pragma once

#include "platform/Menu.h"

namespace platform::qt {

class QtMenu : public Menu {
public:
    int popup(const std::vector<MenuItem>& items, Point screenPoint) override;
    Point cursorPosition() const override;
};

} // namespace platform::qt
