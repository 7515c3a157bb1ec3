#pragma once

#include <cstdint>

// Message numbers shared with the desktop's conventions. The program's private messages start
// at kAppMessageBase and are defined beside the objects that handle them.
namespace platform {

constexpr uint32_t kMsgEndSession = 0x0016; // wParam: ending, lParam: 1 = close this app
constexpr uint32_t kMsgCommand = 0x0111;    // wParam: command id
constexpr uint32_t kMsgTimer = 0x0113;      // wParam: timer id
constexpr uint32_t kAppMessageBase = 0x8000;

} // namespace platform
