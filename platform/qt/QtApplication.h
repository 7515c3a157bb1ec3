#pragma once

#include <QApplication>

#include <memory>

namespace platform::qt {

// The application object with the settings the backend relies on: "Arial" resolving to its
// stand-in font, and no quitting when a window closes (the program's loop decides when to end).
// Shared GL contexts, which the web engine needs, are set up only when it is about to start
// (WebEngineSetup.h).
std::unique_ptr<QApplication> startApplication(int& argc, char** argv);

} // namespace platform::qt
