#pragma once

#include "platform/BrowserPane.h"
#include "platform/Geometry.h"

#include <memory>
#include <string>

namespace platform {

// What a page window reports to the program. Calls arrive on the loop thread.
class PageWindowListener {
public:
    virtual ~PageWindowListener() = default;
    // The user pressed the close box; the window stays until the program hides it.
    virtual void closeRequested() {}
    // The inside of the window took a new size (the user or the program resized it).
    virtual void resized(Size /*client*/) {}
};

// A small top-level window of the program with a title bar and a close box whose inside holds
// web panes (the announcement popup). Sizes are those of the inside; positions are the window's
// on the screen.
class PageWindow {
public:
    virtual ~PageWindow() = default;

    virtual void setTitle(const std::string& title) = 0;
    virtual std::string title() const = 0;
    virtual void move(Point topLeft) = 0;
    virtual Point position() const = 0;
    virtual void resize(Size size) = 0;
    virtual Size size() const = 0;
    // Shown normally, raised above the program's other windows and given the keyboard focus.
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;

    // A pane inside the window, hidden, at `rect` (inside coordinates); null when the desktop
    // cannot make one.
    virtual std::unique_ptr<BrowserPane> createPane(const Rect& rect) = 0;

    virtual void setListener(PageWindowListener* listener) = 0;
};

} // namespace platform
