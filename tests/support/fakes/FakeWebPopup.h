#pragma once

#include "platform/WebPopup.h"
#include "tests/support/fakes/FakeBrowserPane.h"

#include <functional>

namespace fakes {

// The popup web window for core tests: exec() runs the test's `whileOpen` (the user at work in
// the window, e.g. clicking a link in its pane) and returns what end() was given, or 0 as when
// the user closes the window.
class FakeWebPopup : public platform::WebPopup {
public:
    explicit FakeWebPopup(platform::WebPopupShape s) : shape(std::move(s)), page(nullptr, {}) {}

    platform::BrowserPane& pane() override { return page; }
    int exec() override {
        open = true;
        if (whileOpen)
            whileOpen(*this);
        open = false;
        return ended ? code : 0;
    }
    void end(int c) override {
        if (!ended)
            code = c;
        ended = true;
    }

    platform::WebPopupShape shape;
    FakeBrowserPane page;
    std::function<void(FakeWebPopup&)> whileOpen;
    bool open = false;
    bool ended = false;
    int code = 0;
};

} // namespace fakes
