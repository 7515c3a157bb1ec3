#include "tests/support/fakes/FakeTray.h"

#include "tests/support/fakes/FakeCanvas.h"
#include "tests/support/fakes/FakeDesktop.h"

namespace fakes {

using namespace platform;

namespace {
MemoryCanvas snapshot(const Canvas& c) {
    MemoryCanvas copy(c.width(), c.height());
    copy.copyFrom(c, {0, 0}, c.bounds());
    return copy;
}
} // namespace

FakeTray::FakeTray(FakeDesktop* owner, bool available) : hasTray(available), owner_(owner) {}

FakeTray::~FakeTray() {
    if (owner_)
        owner_->forget(this);
}

void FakeTray::show() {
    ++shows;
    shown = true;
}

void FakeTray::hide() {
    ++hides;
    shown = false;
}

void FakeTray::setIcon(const Canvas& image, const Canvas* mask) {
    ++iconsSet;
    icon = snapshot(image);
    const auto* drawn = dynamic_cast<const FakeCanvas*>(&image);
    iconText = drawn && !drawn->texts.empty() ? drawn->texts.back().text : std::string();
    if (mask)
        iconMask = snapshot(*mask);
    else
        iconMask.reset();
}

void FakeTray::setTip(const std::string& text) {
    tip = text;
    tips.push_back(text);
}

void FakeTray::showBalloon(const std::string& title, const std::string& text, int timeoutMs) {
    balloons.push_back({title, text, timeoutMs});
}

void FakeTray::click(TrayClick how) {
    if (listener)
        listener->trayClicked(how);
}

void FakeTray::clickBalloon() {
    if (listener)
        listener->balloonClicked();
}

} // namespace fakes
