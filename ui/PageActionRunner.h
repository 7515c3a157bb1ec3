#pragma once

#include "platform/BrowserPane.h"
#include "ui/PageActionHost.h"
#include "ui/PageActions.h"
#include "ui/tabs/Navbar.h"

#include <string>

namespace ui {

// Runs the actions that links in the panes carry, on the main window.
class PageActionRunner {
public:
    explicit PageActionRunner(PageActionHost& host) : host_(host) {}

    // The link check every navigation of the centre and weather-window panes passes: sets
    // `cancel` when the address carried an action (which then ran) and while the window is
    // hidden. A link that opens outside does so only when the user clicked it.
    void CheckTarget(const std::string& address, bool userClick, bool& cancel);
    // The same without the window's visibility: the program's own outside links, which the
    // tray's menu opens while the window is hidden too.
    void RunActionIn(const std::string& address, bool userClick, bool& cancel);
    // Runs an action read from an address.
    void Run(const PageAction& action);

    // A tab was clicked or selected by name: its action runs.
    void RunTabAction(tabs::CTab& tab);
    // The popup web window's last address (deferred action 1).
    const std::string& popupAddress() const { return popupAddress_; }
    void OpenPopup();

private:
    PageActionHost& host_;
    std::string popupAddress_;
};

// What a pane reports to the main window.
class PaneListener : public platform::BrowserPaneListener {
public:
    using Pane = PaneId;
    PaneListener(PageActionRunner& actions, PageActionHost& host, Pane pane)
        : actions_(actions), host_(host), pane_(pane) {}

    void beforeNavigate(const std::string& url, bool mainFrame, platform::NavigationCause cause,
                        bool& cancel) override;
    void newWindow(const std::string& url, bool userGesture) override;
    void loadStarted() override;
    void loadStopped() override;
    void navigateComplete(const std::string& url) override;
    void navigateError(const std::string& url, int status) override;
    void documentComplete(const std::string& url) override;
    void windowClosing(bool& cancel) override { cancel = true; }
    void paneFailed() override;

private:
    // The page the pane shows now (where a page's own navigation comes from).
    std::string CurrentPage() const;

    PageActionRunner& actions_;
    PageActionHost& host_;
    Pane pane_;
    std::string requested_;        // the page the pane was last allowed to open
    bool servicePageSeen_ = false; // the weather window showed a service page since start-up
};

} // namespace ui
