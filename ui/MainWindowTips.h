#pragma once

#include "platform/Surface.h"

#include <vector>

namespace ui {

// The fixed tooltips of the main window.
std::vector<platform::Tooltip> MainWindowTooltips();

} // namespace ui
