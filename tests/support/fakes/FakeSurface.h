#pragma once

#include "platform/MemoryCanvas.h"
#include "platform/Surface.h"

#include <optional>
#include <string>
#include <vector>

namespace fakes {

class FakeDesktop;

// Records what the program does to its window and lets a test play the user's mouse.
class FakeSurface : public platform::Surface {
public:
    FakeSurface(FakeDesktop* owner, platform::Size size);
    ~FakeSurface() override;

    void show() override;
    void hide() override;
    void minimise() override;
    bool isVisible() const override { return visible; }
    bool isMinimised() const override { return minimised; }
    void move(platform::Point topLeft) override;
    platform::Point position() const override { return topLeft; }
    platform::Size size() const override { return windowSize; }
    void resize(platform::Size size) override;
    bool positionable() const override { return placeable; }
    void startMove() override { ++systemMoves; }
    void setMask(const platform::Region& region) override { mask = region; }
    void clearMask() override { mask.reset(); }
    void present(const platform::Canvas& backBuffer, const platform::Rect& rect) override;
    void setStandardCursor(platform::StandardCursor c) override;
    void setCursorImage(const platform::Canvas& image, const platform::Canvas* mask,
                        platform::Point hotSpot) override;
    void setTitle(const std::string& text) override { title = text; }
    void setIcon(const platform::Canvas& image, const platform::Canvas* mask) override;
    void setTooltips(const std::vector<platform::Tooltip>& tips) override { tooltips = tips; }
    void setTooltipsEnabled(bool enabled) override { tooltipsEnabled = enabled; }
    void setListener(platform::SurfaceListener* l) override { listener = l; }

    // The user's side: events at a window point, with the screen point derived from the
    // window's position.
    void pressLeft(platform::Point client);
    void releaseLeft(platform::Point client);
    void moveMouse(platform::Point client, bool leftHeld = false);
    void leaveWindow();
    void pressRight(platform::Point client);
    void requestClose();
    // The desktop minimises or restores the window (a taskbar click).
    void minimiseByUser();
    void restoreByUser();

    // What was done.
    bool visible = false;
    bool minimised = false;
    int shows = 0, hides = 0, minimises = 0;
    platform::Point topLeft;
    std::vector<platform::Point> moves;
    bool placeable = true; // false: a desktop that places windows itself
    int systemMoves = 0;   // drags handed to the desktop
    platform::Size windowSize;
    std::optional<platform::Region> mask; // nullopt: no mask
    std::vector<platform::Rect> presented;
    platform::MemoryCanvas screen;                          // the pixels presented so far
    std::optional<platform::StandardCursor> standardCursor; // nullopt after a picture cursor
    platform::Point cursorHotSpot;
    std::string title;
    int iconsSet = 0;
    std::optional<platform::MemoryCanvas> icon;
    std::vector<platform::Tooltip> tooltips;
    bool tooltipsEnabled = true;
    platform::SurfaceListener* listener = nullptr;

private:
    friend class FakeDesktop;
    platform::MouseEvent at(platform::Point client, bool left, bool right) const;
    FakeDesktop* owner_;
};

} // namespace fakes
