#pragma once

#include "ui/FeaturePart.h"

#include <cstdint>
#include <map>
#include <optional>

namespace ui {

// Which part of the main window takes which message and timer: each id has one owner.
class MessageRouter {
public:
    // False, and nothing taken, when one of the part's ids belongs to another part already.
    bool add(FeaturePart& part);
    // The part's answer, or nothing when no part takes the message.
    std::optional<intptr_t> routeMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam);
    // False when no part takes the timer.
    bool routeTimer(uint32_t timerId);

private:
    std::map<uint32_t, FeaturePart*> messages_;
    std::map<uint32_t, FeaturePart*> timers_;
};

} // namespace ui
