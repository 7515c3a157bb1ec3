#pragma once

#include "platform/MemoryCanvas.h"
#include "platform/Tray.h"

#include <optional>
#include <string>
#include <vector>

namespace fakes {

class FakeDesktop;

// Records the tray icon's pictures, tips and balloons; a test clicks it.
class FakeTray : public platform::Tray {
public:
    struct Balloon {
        std::string title;
        std::string text;
        int timeoutMs;
    };

    FakeTray(FakeDesktop* owner, bool available);
    ~FakeTray() override;

    bool available() const override { return hasTray; }
    void show() override;
    void hide() override;
    bool isShown() const override { return shown; }
    void setIcon(const platform::Canvas& image, const platform::Canvas* mask) override;
    void setTip(const std::string& text) override;
    void showBalloon(const std::string& title, const std::string& text, int timeoutMs) override;
    void setListener(platform::TrayListener* l) override { listener = l; }

    void click(platform::TrayClick how = platform::TrayClick::Single);
    void clickBalloon();

    bool hasTray;
    bool shown = false;
    int shows = 0, hides = 0;
    std::optional<platform::MemoryCanvas> icon;
    std::optional<platform::MemoryCanvas> iconMask;
    int iconsSet = 0;
    std::string iconText; // the text written on the icon shown ("72°"), empty for a picture
    std::string tip;
    std::vector<std::string> tips; // every tip set, in order
    std::vector<Balloon> balloons;
    platform::TrayListener* listener = nullptr;

private:
    friend class FakeDesktop;
    FakeDesktop* owner_;
};

} // namespace fakes
