#pragma once

#include "platform/Desktop.h"

#include <functional>
#include <string>

namespace ui {

// The popup web window that links open with "_EXT_WIN" or "_BOLT_ACTION_BOLT_WINDOW_": the
// address in a window of its own, sized and titled by the address. A link in it that asks for
// the live view closes it with OK; an outside link opens in the user's browser.
struct PopupOutcome {
    bool shown = false;         // the desktop could show the window
    bool liveRequested = false; // closed with OK by a live link
};

PopupOutcome RunWebPopup(platform::Desktop& desktop, const std::string& address, int navFlags,
                         const std::function<void(const std::string&)>& openOutside);

} // namespace ui
