#pragma once

#include <QApplication>

#include <memory>

namespace platform::qt {

// The application object with the settings the backend relies on: "Arial" resolving to its
// stand-in font, and no quitting when a window closes (the program's loop decides when to end).
// Shared GL contexts, which the web engine needs, are set up only when it is about to start
// (WebEngineSetup.h).
//
// The toolkit's and the web engine's own messages (debug, information, warnings) stay out of the
// terminal unless NIMBOLT_DEBUG=1; critical and fatal ones are always shown.
std::unique_ptr<QApplication> startApplication(int& argc, char** argv);

} // namespace platform::qt
