#pragma once

#include "platform/Geometry.h"

#include <string>

namespace platform {

// Navigation flags; the program passes 14 (all three) or 0.
constexpr int kNavNoHistory = 2;
constexpr int kNavNoReadFromCache = 4;
constexpr int kNavNoWriteToCache = 8;

enum class ReadyState { Uninitialised = 0, Loading = 1, Loaded = 2, Interactive = 3, Complete = 4 };

// Who started a navigation.
enum class NavigationCause {
    Program,   // the program's own navigate()
    Page,      // the page itself: a script, a form, a reload or a step in its history
    UserClick, // a link the user clicked
};

// What a pane reports. Calls arrive on the loop thread.
class BrowserPaneListener {
public:
    virtual ~BrowserPaneListener() = default;
    // Every navigation, the program's own included, is asked first; cancel keeps the old page.
    virtual void beforeNavigate(const std::string& /*url*/, bool /*mainFrame*/,
                                NavigationCause /*cause*/, bool& /*cancel*/) {}
    virtual void loadStarted() {}
    // Loading ended, whether it succeeded, failed or was stopped.
    virtual void loadStopped() {}
    // The new page replaced the old one.
    virtual void navigateComplete(const std::string& /*url*/) {}
    // The page finished loading.
    virtual void documentComplete(const std::string& /*url*/) {}
    virtual void titleChanged(const std::string& /*title*/) {}
    // A page asked for a new window (window.open, a link to another window). The pane opens
    // nothing itself; `userGesture` tells whether a click of the user's asked for it.
    virtual void newWindow(const std::string& /*url*/, bool /*userGesture*/) {}
    // A page asked to close its window. The pane stays either way.
    virtual void windowClosing(bool& /*cancel*/) {}
    // `status` is the HTTP status, or a negative network error. The pane shows no error page of
    // its own.
    virtual void navigateError(const std::string& /*url*/, int /*status*/) {}
    // The pane could not become a page view (the web engine failed to start); it stays empty.
    virtual void paneFailed() {}
    // The page asked for its window to take this size (window.resizeTo).
    virtual void resizeRequested(Size /*size*/) {}
};

// An embedded web page inside the main window surface. It shows no context menu, and pages
// cannot close it.
class BrowserPane {
public:
    virtual ~BrowserPane() = default;

    virtual void setGeometry(const Rect& rect) = 0; // in the surface's window coordinates
    virtual Rect geometry() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;

    virtual void navigate(const std::string& url, int flags) = 0;
    virtual void stop() = 0;
    virtual bool busy() const = 0;
    virtual ReadyState readyState() const = 0;
    virtual std::string location() const = 0; // address of the current page
    virtual void focus() = 0;                 // keyboard focus to the page
    // Prints the page: the desktop's print dialog, then the chosen printer or file.
    virtual void print() {}

    virtual void setListener(BrowserPaneListener* listener) = 0;
};

} // namespace platform
