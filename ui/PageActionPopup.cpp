#include "ui/PageActionPopup.h"

#include "platform/Trace.h"
#include "settings/ProgramFolder.h"
#include "ui/PageActions.h"
#include "ui/PageOrigins.h"

namespace ui {

namespace {

constexpr int kEndedLive = 1;

class PopupListener final : public platform::BrowserPaneListener {
public:
    PopupListener(platform::WebPopup& popup,
                  const std::function<void(const std::string&)>& openOutside)
        : popup_(popup), openOutside_(openOutside) {}

    void beforeNavigate(const std::string& url, bool mainFrame, platform::NavigationCause cause,
                        bool& cancel) override {
        const std::string& programDir = settings::ProgramFolder();
        if (!MayLoadInPane(url, mainFrame, programDir)) {
            cancel = true; // this window shows web pages and the program's own only
            platform::Trace("popup: page refused " + url.substr(0, 200));
            return;
        }
        const PageAction action = ParsePageAction(url);
        switch (action.kind) {
        case PageActionKind::None:
        case PageActionKind::WebPopup:
            return; // an ordinary link, or another popup page: this window follows it
        case PageActionKind::Live:
            cancel = true;
            liveRequested = true;
            popup_.end(kEndedLive);
            return;
        case PageActionKind::OpenOutside:
            cancel = true;
            OpenOutsideIfAllowed(action.value, cause != platform::NavigationCause::Page, "popup",
                                 openOutside_);
            return;
        case PageActionKind::Guts:
            // The page without its markers, in this window.
            cancel = true;
            popup_.pane().navigate(action.value, lastFlags);
            return;
        default:
            // The main window's actions do not run from here; the link goes nowhere.
            cancel = true;
            return;
        }
    }
    void newWindow(const std::string& url, bool userGesture) override {
        OpenOutsideIfAllowed(url, userGesture, "popup", openOutside_);
    }
    // A page may close the popup it was opened in.
    void windowClosing(bool& /*cancel*/) override { popup_.end(0); }

    bool liveRequested = false;
    int lastFlags = 0;

private:
    platform::WebPopup& popup_;
    const std::function<void(const std::string&)>& openOutside_;
};

} // namespace

PopupOutcome RunWebPopup(platform::Desktop& desktop, const std::string& address, int navFlags,
                         const std::function<void(const std::string&)>& openOutside) {
    const PopupArgs args = ParsePopupArgs(address);
    std::unique_ptr<platform::WebPopup> popup =
        desktop.createWebPopup({{args.width, args.height}, args.title});
    if (!popup)
        return {};
    PopupListener listener(*popup, openOutside);
    listener.lastFlags = navFlags;
    platform::BrowserPane& pane = popup->pane();
    pane.setListener(&listener);
    pane.show();
    pane.navigate(address, navFlags);
    const int code = popup->exec();
    pane.stop();
    pane.setListener(nullptr);
    return {true, code == kEndedLive && listener.liveRequested};
}

} // namespace ui
