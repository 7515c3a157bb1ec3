#include "tests/support/fakes/FakeBrowserPane.h"

#include "tests/support/fakes/FakeDesktop.h"

namespace fakes {

using namespace platform;

FakeBrowserPane::FakeBrowserPane(FakeDesktop* owner, const Rect& r) : rect(r), owner_(owner) {}

FakeBrowserPane::~FakeBrowserPane() {
    if (owner_)
        owner_->forget(this);
}

void FakeBrowserPane::setGeometry(const Rect& r) {
    rect = r;
    geometries.push_back(r);
}

void FakeBrowserPane::show() {
    visible = true;
}
void FakeBrowserPane::hide() {
    visible = false;
}

void FakeBrowserPane::navigate(const std::string& url, int flags) {
    navigations.push_back({url, flags, false});
    navigations.back().cancelled = requestNavigation(url, true, platform::NavigationCause::Program);
}

bool FakeBrowserPane::requestNavigation(const std::string& url, bool mainFrame,
                                        platform::NavigationCause cause) {
    bool cancel = false;
    if (listener)
        listener->beforeNavigate(url, mainFrame, cause, cancel);
    if (!cancel && mainFrame) {
        currentUrl = url;
        isBusy = true;
        state = ReadyState::Loading;
    }
    return cancel;
}

void FakeBrowserPane::stop() {
    ++stops;
    if (isBusy) {
        isBusy = false;
        state = ReadyState::Complete;
        if (listener)
            listener->loadStopped();
    }
}

void FakeBrowserPane::finishLoad() {
    isBusy = false;
    state = ReadyState::Complete;
    if (!listener)
        return;
    listener->loadStarted();
    listener->navigateComplete(currentUrl);
    listener->loadStopped();
    listener->documentComplete(currentUrl);
}

void FakeBrowserPane::failLoad(int status) {
    isBusy = false;
    state = ReadyState::Complete;
    if (!listener)
        return;
    listener->loadStarted();
    listener->navigateError(currentUrl, status);
    listener->loadStopped();
}

void FakeBrowserPane::changeTitle(const std::string& title) {
    if (listener)
        listener->titleChanged(title);
}

void FakeBrowserPane::requestNewWindow(const std::string& url, bool userGesture) {
    if (listener)
        listener->newWindow(url, userGesture);
}

bool FakeBrowserPane::requestClose() {
    bool cancel = false;
    if (listener)
        listener->windowClosing(cancel);
    return cancel;
}

} // namespace fakes
