#pragma once

#include <string>
#include <vector>

namespace platform {

// A small modal dialog: texts from top to bottom and a row of buttons.
struct ChoiceDialogContent {
    std::string caption;
    std::vector<std::string> texts;
    std::vector<std::string> buttons;
};

// What the user chose: the index of a button, or kChoiceClosed when the window was closed.
constexpr int kChoiceClosed = -1;

} // namespace platform
