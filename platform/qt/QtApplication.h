#pragma once

#include <QApplication>

#include <memory>

namespace platform::qt {

// The application object with the settings the backend relies on: shared GL contexts (required
// before the web engine may be loaded later), "Arial" resolving to its stand-in font, and no
// quitting when a window closes (the program's loop decides when to end).
std::unique_ptr<QApplication> startApplication(int& argc, char** argv);

} // namespace platform::qt
