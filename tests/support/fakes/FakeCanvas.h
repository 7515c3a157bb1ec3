#pragma once

#include "platform/MemoryCanvas.h"

#include <string>
#include <vector>

namespace fakes {

class FakeDesktop;

// A canvas the desktop made for the program. The memory canvas draws text as boxes; this one
// also notes each text and where it went, so a test can read what the window wrote.
class FakeCanvas : public platform::MemoryCanvas {
public:
    struct Text {
        platform::Point anchor;
        std::string text;
    };

    FakeCanvas(FakeDesktop* owner, platform::Size size, int scale = 1);
    ~FakeCanvas() override;
    FakeCanvas(const FakeCanvas&) = delete;
    FakeCanvas& operator=(const FakeCanvas&) = delete;

    void drawText(platform::Point anchor, std::string_view text, const platform::FontSpec& font,
                  platform::Color colour,
                  platform::TextAnchor how = platform::TextAnchor::LeftBaseline,
                  std::span<const int> advances = {}) override;

    std::vector<Text> texts; // in the order drawn

private:
    friend class FakeDesktop;
    FakeDesktop* owner_;
};

} // namespace fakes
