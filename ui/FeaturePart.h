#pragma once

#include <cstdint>
#include <span>

namespace ui {

// One job of the main window (the serial link, upgrades, announcements, ...): its own state,
// the window's messages and timers it takes, and a small host interface to the window it sits
// in. The window routes each declared message and timer to its part.
class FeaturePart {
public:
    virtual ~FeaturePart() = default;

    virtual std::span<const uint32_t> messages() const { return {}; }
    virtual std::span<const uint32_t> timers() const { return {}; }
    // A declared message; the result is the window's answer to its sender.
    virtual intptr_t onMessage(uint32_t /*msg*/, uintptr_t /*wParam*/, intptr_t /*lParam*/) {
        return 0;
    }
    virtual void onTimer(uint32_t /*timerId*/) {}
};

} // namespace ui
