#pragma once

#include "platform/Geometry.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {

struct MenuItem {
    MenuItem() = default;
    MenuItem(int id, std::string text, bool checked = false, bool greyed = false)
        : id(id), text(std::move(text)), checked(checked), greyed(greyed) {}

    int id = 0; // 0 with an empty text: a separator
    std::string text;
    bool checked = false;
    bool greyed = false;
    bool isDefault = false;        // shown as the default item (bold)
    std::vector<MenuItem> submenu; // non-empty: the item opens this submenu

    static MenuItem separator() { return {}; }
    bool isSeparator() const { return id == 0 && text.empty() && submenu.empty(); }
};

// Pop-up menus. An '&' in a text marks the mnemonic letter ("&&" is a literal '&').
class Menu {
public:
    virtual ~Menu() = default;
    // Shows the menu at a screen point and returns the chosen id, 0 when dismissed. The
    // program's own loop keeps dispatching while the menu is open.
    virtual int popup(const std::vector<MenuItem>& items, Point screenPoint) = 0;
    // Screen position of the mouse pointer (where menus usually open).
    virtual Point cursorPosition() const = 0;
};

} // namespace platform
