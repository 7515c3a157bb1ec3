#pragma once

#include "platform/PageWindow.h"
#include "tests/support/fakes/FakeBrowserPane.h"

#include <memory>
#include <string>
#include <vector>

namespace fakes {

class FakeDesktop;

// Records what the program does with a page window and lets a test press its close box. Its
// panes are fake panes the test reaches through `panes` (while they live).
class FakePageWindow : public platform::PageWindow {
public:
    FakePageWindow(FakeDesktop* owner, platform::Size size) : inside(size), owner_(owner) {}
    ~FakePageWindow() override;

    void setTitle(const std::string& text) override { titleText = text; }
    std::string title() const override { return titleText; }
    void move(platform::Point topLeft) override { at = topLeft; }
    platform::Point position() const override { return at; }
    void resize(platform::Size size) override {
        inside = size;
        if (listener)
            listener->resized(size);
    }
    platform::Size size() const override { return inside; }
    void show() override {
        visible = true;
        ++raises;
    }
    void hide() override { visible = false; }
    bool isVisible() const override { return visible; }
    std::unique_ptr<platform::BrowserPane> createPane(const platform::Rect& rect) override;
    void setListener(platform::PageWindowListener* l) override { listener = l; }

    // The user presses the close box.
    void pressCloseBox() {
        if (listener)
            listener->closeRequested();
    }

    std::string titleText;
    platform::Point at;
    platform::Size inside;
    bool visible = false;
    int raises = 0;
    std::vector<FakeBrowserPane*> panes; // in creation order
    platform::PageWindowListener* listener = nullptr;

private:
    friend class FakeDesktop;
    FakeDesktop* owner_;
};

} // namespace fakes
