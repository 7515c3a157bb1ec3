#pragma once

#include "platform/Desktop.h"

namespace platform {

// A desktop without a screen, for builds without a toolkit: windows and panes keep what they
// are told, pictures live in memory, there is no tray, menus and message boxes answer at once.
// The program runs its data and timers as usual.
std::unique_ptr<Desktop> CreateHeadlessDesktop();

} // namespace platform
