#pragma once

#include "platform/BrowserPane.h"
#include "platform/Geometry.h"

#include <string>

namespace platform {

// A window of the program's own that shows one web page: a pane filling it and a small
// progress strip while the page loads. It runs modally; the program's loop keeps dispatching.
class WebPopup {
public:
    virtual ~WebPopup() = default;
    // The pane inside the window; the program gives it a listener and its page.
    virtual BrowserPane& pane() = 0;
    // Shows the window and returns once it is closed: the code given to end(), or 0 when the
    // user closed the window.
    virtual int exec() = 0;
    // Closes the window; exec() returns `code`.
    virtual void end(int code) = 0;
};

struct WebPopupShape {
    Size size;         // of the page area
    std::string title; // the window's title
};

} // namespace platform
