#pragma once

#include <cstdint>

namespace ui {

// What a second start hands to the running copy's main window: the full display, then at most
// one of the switches' messages.
constexpr uint32_t kCmdShowFullDisplay = 8012;
constexpr uint32_t kMsgLocationChange = 32877;     // "ZS"
constexpr uint32_t kMsgOpenLocationDialog = 32928; // "CL"
constexpr uint32_t kMsgOpenPreferences = 32929;    // "SP"
constexpr uint32_t kMsgExitProgram = 32930;        // "EXIT"

} // namespace ui
