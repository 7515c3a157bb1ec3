#pragma once

// Toolkit-free entry to the Qt desktop backend, for the program's start-up code.
#include "platform/Desktop.h"
#include "platform/EventLoop.h"

#include <memory>

namespace platform::qt {

// Starts Qt on the calling thread (which must be the loop's thread) unless an application
// object exists already, and makes `loop` wait inside Qt's event processing so that windows stay
// alive while the program's loop runs. The desktop must be destroyed after every object it
// handed out and before the loop.
std::unique_ptr<Desktop> createQtDesktop(int& argc, char** argv, EventLoop& loop);

} // namespace platform::qt
