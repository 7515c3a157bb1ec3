#pragma once

#include "platform/qt/WebPaneApi.h"

#include <string>

namespace platform::qt {

// Loads the web pane library once per process; nullptr when it cannot be loaded (the reason
// is in lastWebPaneError()).
WebPaneFactory* webPaneFactory();
std::string lastWebPaneError();
// Whether panes can be made, known without loading the library: false when
// NIMBOLT_NO_WEB_ENGINE=1 says the engine must not start (a machine without it, reproduced), or
// when the library was tried and failed.
bool webPanesAvailable();
// Whether the library has been loaded in this process.
bool webPanesLoaded();
// Other parts of the program (the dialog kit's pages) may load the web engine on their own. The
// engine announces a start without shared GL contexts with a warning; from then on this makes
// the contexts right there, before the engine draws, instead of letting it crash. Installed by
// the desktop; once is enough.
void watchForForeignWebEngine();

} // namespace platform::qt
