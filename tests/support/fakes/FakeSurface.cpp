#include "tests/support/fakes/FakeSurface.h"

#include "tests/support/fakes/FakeDesktop.h"

namespace fakes {

using namespace platform;

FakeSurface::FakeSurface(FakeDesktop* owner, Size size)
    : windowSize(size), screen(size.width, size.height), owner_(owner) {}

FakeSurface::~FakeSurface() {
    if (owner_)
        owner_->forget(this);
}

void FakeSurface::show() {
    ++shows;
    visible = true;
    if (minimised) {
        minimised = false;
        if (listener)
            listener->restored(windowSize);
    }
}

void FakeSurface::hide() {
    ++hides;
    visible = false;
}

void FakeSurface::minimise() {
    ++minimises;
    if (!minimised) {
        minimised = true;
        if (listener)
            listener->minimised();
    }
}

void FakeSurface::move(Point p) {
    topLeft = p;
    moves.push_back(p);
    if (listener)
        listener->moved(p);
}

void FakeSurface::resize(Size size) {
    windowSize = size;
    MemoryCanvas grown(size.width, size.height);
    grown.copyFrom(screen, {0, 0}, grown.bounds());
    screen = grown;
}

void FakeSurface::present(const Canvas& backBuffer, const Rect& rect) {
    presented.push_back(rect);
    screen.copyFrom(backBuffer, {rect.left, rect.top}, rect);
}

void FakeSurface::setStandardCursor(StandardCursor c) {
    standardCursor = c;
}

void FakeSurface::setCursorImage(const Canvas&, const Canvas*, Point hotSpot) {
    standardCursor.reset();
    cursorHotSpot = hotSpot;
}

void FakeSurface::setIcon(const Canvas& image, const Canvas*) {
    ++iconsSet;
    icon.emplace(image.width(), image.height());
    icon->copyFrom(image, {0, 0}, image.bounds());
}

MouseEvent FakeSurface::at(Point client, bool left, bool right) const {
    MouseEvent e;
    e.client = client;
    e.screen = {topLeft.x + client.x, topLeft.y + client.y};
    e.state.left = left;
    e.state.right = right;
    return e;
}

void FakeSurface::pressLeft(Point client) {
    if (listener)
        listener->leftPressed(at(client, true, false));
}

void FakeSurface::releaseLeft(Point client) {
    if (listener)
        listener->leftReleased(at(client, false, false));
}

void FakeSurface::moveMouse(Point client, bool leftHeld) {
    if (listener)
        listener->mouseMoved(at(client, leftHeld, false));
}

void FakeSurface::leaveWindow() {
    if (listener)
        listener->mouseLeft();
}

void FakeSurface::pressRight(Point client) {
    if (listener)
        listener->rightPressed(at(client, false, true));
}

void FakeSurface::requestClose() {
    if (listener)
        listener->closeRequested();
}

void FakeSurface::minimiseByUser() {
    minimised = true;
    if (listener)
        listener->minimised();
}

void FakeSurface::restoreByUser() {
    minimised = false;
    if (listener)
        listener->restored(windowSize);
}

} // namespace fakes
