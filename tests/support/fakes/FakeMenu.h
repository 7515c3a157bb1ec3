#pragma once

#include "platform/Menu.h"

#include <deque>
#include <vector>

namespace fakes {

// Answers pop-up menus from a script (0, dismissed, when the script is empty) and records what
// was offered.
class FakeMenu : public platform::Menu {
public:
    struct Shown {
        std::vector<platform::MenuItem> items;
        platform::Point at;
    };

    int popup(const std::vector<platform::MenuItem>& items, platform::Point screenPoint) override {
        shown.push_back({items, screenPoint});
        if (choices.empty())
            return 0;
        const int id = choices.front();
        choices.pop_front();
        return id;
    }
    platform::Point cursorPosition() const override { return cursor; }

    std::deque<int> choices;
    std::vector<Shown> shown;
    platform::Point cursor{600, 400};
};

} // namespace fakes
