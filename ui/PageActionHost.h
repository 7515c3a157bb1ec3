#pragma once

#include "ui/PageHost.h"
#include "ui/PageOrigins.h"

#include <cstdint>
#include <string>

namespace platform {
class BrowserPane;
class Desktop;
} // namespace platform
namespace settings {
class Profile;
}

namespace ui {

// What the actions of page links and tabs, and the panes' reports, ask of the main window. The
// window implements it; the runner and the pane listeners know the window only through it.
class PageActionHost : public virtual PageHost {
public:
    // The window and the program.
    virtual bool windowVisible() const = 0;
    virtual void bringToFront() = 0;
    virtual bool exiting() const = 0;
    virtual settings::Profile& profile() = 0;
    virtual platform::Desktop& desktop() = 0;
    virtual int64_t wallSeconds() const = 0;
    // The stored settings read again (after a page changed them).
    virtual void reloadSettings() = 0;
    // The place changed: reload and restart.
    virtual void locationChanged() = 0;
    virtual bool hasPlace() const = 0;
    virtual void fetchDesignNow() = 0;
    // Whether a dialog of the program is open; the window marks it while a page action runs one.
    virtual bool modalDialogOpen() const = 0;
    virtual void setModalDialogOpen(bool open) = 0;
    // The design's install wizard shown (false when the program has no dialogs).
    virtual bool runInstallWizard() = 0;

    // Dialogs opened from the window's own timer, one at a time.
    virtual void openLocationDialogSoon() = 0;
    virtual void openPreferencesSoon(int page) = 0;
    virtual void openWebPopupSoon() = 0;
    virtual void openContextMenuSoon() = 0;

    // Tabs (besides the page host's).
    virtual bool tabsRebuilding() const = 0;
    virtual void presentTabs() = 0;
    virtual void clearHotAreaHighlights() = 0;
    virtual void endWarningFlash() = 0;
    virtual void endForecastNotification() = 0;

    // Pages (besides the page host's).
    virtual void openExternal(const std::string& url) = 0;
    virtual void openInBrowser(const std::string& url) = 0;
    // The strip's page follows the weather window's first service page after a while.
    virtual void holdBottomAfterWeatherWindow(bool hold) = 0;
    virtual OwnHosts ownPageHosts() const = 0;
    // Keyword markers and placeholders of an address given their values; false when it had none.
    virtual bool substituteKeywords(std::string& address) = 0;
    virtual void playLoadingAnimation() = 0;
    virtual void stopLoadingAnimation() = 0;

    // A page failed while the connection was thought up: the check runs again.
    virtual void checkConnectionAfterPageFailure() = 0;
    virtual bool warningsHeld() const = 0;
    // The web engine failed: the user is told and the program ends.
    virtual void failWithoutWebEngine() = 0;

protected:
    ~PageActionHost() = default;
};

} // namespace ui
