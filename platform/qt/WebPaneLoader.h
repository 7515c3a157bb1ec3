#pragma once

#include "platform/qt/WebPaneApi.h"

#include <string>

namespace platform::qt {

// Loads the web pane library once per process; nullptr when it cannot be loaded (the reason
// is in lastWebPaneError()).
WebPaneFactory* webPaneFactory();
std::string lastWebPaneError();
// Whether the library has been loaded in this process.
bool webPanesLoaded();

} // namespace platform::qt
