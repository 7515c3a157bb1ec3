#include "tests/support/fakes/FakeCanvas.h"

#include "tests/support/fakes/FakeDesktop.h"

namespace fakes {

FakeCanvas::FakeCanvas(FakeDesktop* owner, platform::Size size, int scale)
    : MemoryCanvas(size.width, size.height, 0, scale), owner_(owner) {}

FakeCanvas::~FakeCanvas() {
    if (owner_)
        owner_->forget(this);
}

void FakeCanvas::drawText(platform::Point anchor, std::string_view text,
                          const platform::FontSpec& font, platform::Color colour,
                          platform::TextAnchor how, std::span<const int> advances) {
    texts.push_back({anchor, std::string(text)});
    MemoryCanvas::drawText(anchor, text, font, colour, how, advances);
}

} // namespace fakes
