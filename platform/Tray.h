#pragma once

#include "platform/Canvas.h"

#include <string>

namespace platform {

enum class TrayClick { Single, Double, Context };

class TrayListener {
public:
    virtual ~TrayListener() = default;
    virtual void trayClicked(TrayClick) {}
    virtual void balloonClicked() {}
};

// The notification-area icon.
class Tray {
public:
    virtual ~Tray() = default;
    // Whether the desktop shows tray icons at all; without one the program keeps a window.
    virtual bool available() const = 0;

    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;
    // Mask pixels that are not black are see-through (mask may be null).
    virtual void setIcon(const Canvas& image, const Canvas* mask) = 0;
    virtual void setTip(const std::string& tip) = 0;
    // An empty text hides a shown balloon.
    virtual void showBalloon(const std::string& title, const std::string& text, int timeoutMs) = 0;

    virtual void setListener(TrayListener* listener) = 0;
};

} // namespace platform
