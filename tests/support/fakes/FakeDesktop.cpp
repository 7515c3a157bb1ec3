#include "tests/support/fakes/FakeDesktop.h"

#include "platform/MemoryCanvas.h"

#include <algorithm>
#include <stdexcept>

namespace fakes {

using namespace platform;

FakeDesktop::~FakeDesktop() {
    // Objects still alive must not call back into a destroyed desktop.
    for (auto* s : surfaces_)
        s->owner_ = nullptr;
    for (auto* t : trays_)
        t->owner_ = nullptr;
    for (auto* p : panes_)
        p->owner_ = nullptr;
    for (auto* w : pageWindows_)
        w->owner_ = nullptr;
    for (auto* c : canvases_)
        c->owner_ = nullptr;
}

std::unique_ptr<Surface> FakeDesktop::createSurface(Size size) {
    auto surface = std::make_unique<FakeSurface>(this, size);
    surfaces_.push_back(surface.get());
    return surface;
}

std::unique_ptr<Canvas> FakeDesktop::createCanvas(Size size, int scale) {
    auto canvas = std::make_unique<FakeCanvas>(this, size, scale);
    canvases_.push_back(canvas.get());
    return canvas;
}

bool FakeDesktop::holdsPixels(Size size) const {
    return std::any_of(canvases_.begin(), canvases_.end(), [&](const FakeCanvas* c) {
        return c->width() == size.width && c->height() == size.height && c->holdsPixels();
    });
}

size_t FakeDesktop::textsDrawnEndingWith(const std::string& suffix) const {
    size_t n = 0;
    for (const FakeCanvas* c : canvases_)
        for (const FakeCanvas::Text& t : c->texts)
            n += t.text.ends_with(suffix);
    return n;
}

bool FakeDesktop::drewText(const std::string& text) const {
    for (const FakeCanvas* c : canvases_)
        for (const FakeCanvas::Text& t : c->texts)
            if (t.text == text)
                return true;
    return false;
}

std::unique_ptr<Tray> FakeDesktop::createTray() {
    auto tray = std::make_unique<FakeTray>(this, trayAvailable);
    trays_.push_back(tray.get());
    return tray;
}

std::unique_ptr<BrowserPane> FakeDesktop::createBrowserPane(Surface&, const Rect& rect) {
    if (failPaneCreation)
        return nullptr;
    auto pane = std::make_unique<FakeBrowserPane>(this, rect);
    panes_.push_back(pane.get());
    ++panesCreated;
    return pane;
}

namespace {

// Hands the program the recorded popup while the desktop keeps it for the test.
class SharedPopup : public WebPopup {
public:
    explicit SharedPopup(std::shared_ptr<FakeWebPopup> p) : p_(std::move(p)) {}
    BrowserPane& pane() override { return p_->pane(); }
    int exec() override { return p_->exec(); }
    void end(int code) override { p_->end(code); }

private:
    std::shared_ptr<FakeWebPopup> p_;
};

} // namespace

std::unique_ptr<WebPopup> FakeDesktop::createWebPopup(const WebPopupShape& shape) {
    if (failWebPopups)
        return nullptr;
    popups.push_back(std::make_shared<FakeWebPopup>(shape));
    popups.back()->whileOpen = popupWhileOpen;
    return std::make_unique<SharedPopup>(popups.back());
}

std::unique_ptr<PageWindow> FakeDesktop::createPageWindow(Size size) {
    auto window = std::make_unique<FakePageWindow>(this, size);
    pageWindows_.push_back(window.get());
    return window;
}

FakeSurface& FakeDesktop::surface() const {
    if (surfaces_.empty())
        throw std::logic_error("no surface was created");
    return *surfaces_.back();
}

FakeTray& FakeDesktop::tray() const {
    if (trays_.empty())
        throw std::logic_error("no tray was created");
    return *trays_.back();
}

void FakeDesktop::forget(const void* object) {
    std::erase_if(surfaces_, [&](auto* s) { return s == object; });
    std::erase_if(trays_, [&](auto* t) { return t == object; });
    std::erase_if(panes_, [&](auto* p) { return p == object; });
    std::erase_if(pageWindows_, [&](auto* w) { return w == object; });
    std::erase_if(canvases_, [&](auto* c) { return c == object; });
}

} // namespace fakes
