#include "ui/MessageRouter.h"

namespace ui {

bool MessageRouter::add(FeaturePart& part) {
    for (uint32_t msg : part.messages())
        if (messages_.contains(msg))
            return false;
    for (uint32_t timer : part.timers())
        if (timers_.contains(timer))
            return false;
    for (uint32_t msg : part.messages())
        messages_[msg] = &part;
    for (uint32_t timer : part.timers())
        timers_[timer] = &part;
    return true;
}

std::optional<intptr_t> MessageRouter::routeMessage(uint32_t msg, uintptr_t wParam,
                                                    intptr_t lParam) {
    const auto found = messages_.find(msg);
    if (found == messages_.end())
        return std::nullopt;
    return found->second->onMessage(msg, wParam, lParam);
}

bool MessageRouter::routeTimer(uint32_t timerId) {
    const auto found = timers_.find(timerId);
    if (found == timers_.end())
        return false;
    found->second->onTimer(timerId);
    return true;
}

} // namespace ui
