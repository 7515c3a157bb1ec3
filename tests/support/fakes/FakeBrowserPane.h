#pragma once

#include "platform/BrowserPane.h"

#include <string>
#include <vector>

namespace fakes {

class FakeDesktop;

// Records what the program asks of a pane and lets a test play the page's side. Like a real
// pane, navigate() puts the request to the listener first; an allowed request makes the pane
// busy on the new address until the test finishes or fails the load.
class FakeBrowserPane : public platform::BrowserPane {
public:
    struct Navigation {
        std::string url;
        int flags;
        bool cancelled;
    };

    FakeBrowserPane(FakeDesktop* owner, const platform::Rect& rect);
    ~FakeBrowserPane() override;

    void setGeometry(const platform::Rect& rect) override;
    platform::Rect geometry() const override { return rect; }
    void show() override;
    void hide() override;
    bool isVisible() const override { return visible; }
    void navigate(const std::string& url, int flags) override;
    void stop() override;
    bool busy() const override { return isBusy; }
    platform::ReadyState readyState() const override { return state; }
    std::string location() const override { return currentUrl; }
    void focus() override { ++focusRequests; }
    void setListener(platform::BrowserPaneListener* l) override { listener = l; }

    // The page's side. Each returns what the listener answered where it can answer.
    // A link (clicked by the user unless `cause` says otherwise) or a script in the page asks
    // to navigate; true when the program cancelled it.
    bool requestNavigation(const std::string& url, bool mainFrame = true,
                           platform::NavigationCause cause = platform::NavigationCause::UserClick);
    // The current navigation loads: started, committed, complete, stopped.
    void finishLoad();
    void failLoad(int status);
    void changeTitle(const std::string& title);
    // The page asks for a new window, after a click of the user's or on its own.
    void requestNewWindow(const std::string& url, bool userGesture);
    bool requestClose();

    platform::Rect rect;
    std::vector<platform::Rect> geometries;
    bool visible = false;
    std::vector<Navigation> navigations; // asked by the program
    int stops = 0;
    int focusRequests = 0;
    bool isBusy = false;
    platform::ReadyState state = platform::ReadyState::Uninitialised;
    std::string currentUrl;
    platform::BrowserPaneListener* listener = nullptr;

private:
    friend class FakeDesktop;
    FakeDesktop* owner_;
};

} // namespace fakes
