#pragma once

#include "platform/Canvas.h"

#include <string>
#include <vector>

namespace platform {

struct MouseState {
    bool left = false; // buttons held while the event happened
    bool right = false;
    bool middle = false;
    bool shift = false;
    bool control = false;
};

struct MouseEvent {
    Point client;     // in window coordinates
    Point screen;     // on the screen
    MouseState state; // after a press, including the pressed button; after a release, without
};

enum class SurfaceKey { Enter, Escape, Help };

enum class StandardCursor { Arrow, Hand, Wait };

// What the main window surface reports to the program. Calls arrive on the loop thread.
class SurfaceListener {
public:
    virtual ~SurfaceListener() = default;
    virtual void mouseMoved(const MouseEvent&) {}
    // The pointer left the window (no more moves come until it is back).
    virtual void mouseLeft() {}
    virtual void leftPressed(const MouseEvent&) {}
    virtual void leftReleased(const MouseEvent&) {}
    virtual void rightPressed(const MouseEvent&) {}
    virtual void rightReleased(const MouseEvent&) {}
    virtual void moved(Point /*topLeft*/) {}
    virtual void minimised() {}
    virtual void restored(Size) {}
    // The user or the desktop asked to close the window; it stays open either way.
    virtual void closeRequested() {}
    virtual void activated() {}
    virtual void keyPressed(SurfaceKey) {}
};

struct Tooltip {
    int id = 0;
    Rect rect; // window coordinates
    std::string text;
};

// The program's one top-level window: frameless, fixed in size, showing what was presented from
// the back buffer. It keeps the last presented pixels, so exposing it again needs no drawing;
// a hidden window lets them go, so whoever shows it again presents its face.
class Surface {
public:
    virtual ~Surface() = default;

    virtual void show() = 0; // shown normally, raised and activated
    virtual void hide() = 0;
    virtual void minimise() = 0;
    virtual bool isVisible() const = 0;
    virtual bool isMinimised() const = 0;

    virtual void move(Point topLeft) = 0;
    virtual Point position() const = 0;
    // Whether the program may place the window and learn where it is. Desktops that place
    // windows themselves (Wayland) ignore move() and report no position; there the window
    // moves only by startMove().
    virtual bool positionable() const { return true; }
    // The desktop moves the window with the pointer, from the press that is under way.
    virtual void startMove() {}
    virtual Size size() const = 0;
    virtual void resize(Size size) = 0;

    // The window's shape; an empty region shows nothing. clearMask() shows the whole rectangle.
    virtual void setMask(const Region& region) = 0;
    virtual void clearMask() = 0;

    // Copies `rect` of the back buffer to the same place on the window.
    virtual void present(const Canvas& backBuffer, const Rect& rect) = 0;

    virtual void setStandardCursor(StandardCursor cursor) = 0;
    // A picture cursor; mask pixels that are not black are see-through (mask may be null).
    virtual void setCursorImage(const Canvas& image, const Canvas* mask, Point hotSpot) = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setIcon(const Canvas& image, const Canvas* mask) = 0;

    // Tooltips shown while the mouse rests over their rectangles.
    virtual void setTooltips(const std::vector<Tooltip>& tips) = 0;
    virtual void setTooltipsEnabled(bool enabled) = 0;

    virtual void setListener(SurfaceListener* listener) = 0;
};

} // namespace platform
