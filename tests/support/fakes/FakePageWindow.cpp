#include "tests/support/fakes/FakePageWindow.h"

#include "tests/support/fakes/FakeDesktop.h"

namespace fakes {

FakePageWindow::~FakePageWindow() {
    if (owner_)
        owner_->forget(this);
}

std::unique_ptr<platform::BrowserPane> FakePageWindow::createPane(const platform::Rect& rect) {
    if (owner_ && owner_->failPaneCreation)
        return nullptr;
    auto pane = std::make_unique<FakeBrowserPane>(nullptr, rect);
    panes.push_back(pane.get());
    return pane;
}

} // namespace fakes
