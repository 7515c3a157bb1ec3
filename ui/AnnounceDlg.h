#pragma once

#include "platform/BrowserPane.h"
#include "platform/Desktop.h"
#include "platform/EventLoop.h"
#include "platform/PageWindow.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

// The popup's own timers: it goes a moment after it started closing.
constexpr uint32_t kTimerAnnounceClose = 101;
constexpr uint32_t kTimerAnnounceNewWindow = 102;

// What the popup tells the main window: it starts closing (wParam 1: for good), it is to be
// deleted, and (sent) lParam a new skin code or 0, after which the design is asked for again.
constexpr uint32_t kMsgPopupClosed = 32897;
constexpr uint32_t kMsgPopupDeleted = 32898;
constexpr uint32_t kMsgAnnouncementText = 32910;

// What a link in the announcement page asks of the popup ("target=..." in its address).
enum class AnnounceLink { Navigate, OpenKeepOpen, OpenAndClose, Close, Print, ChangeSkin };
AnnounceLink ReadAnnounceLink(const std::string& address);

// What the page's title asks: "#@" closes the popup, "$@" marks a title that does not; both
// carry a level ("SP=n;") that the popup hands back when it goes.
struct TitleMarkers {
    bool marked = false;
    bool close = false;
    int level = 0; // meaningful when marked
};
TitleMarkers ReadTitleMarkers(const std::string& title);

// The announcement popup: a small window "Nimbolt Message" with one browser for the page
// ("AnnounceWeb") and a hidden one for a tracking address ("Tracking"). The page talks back
// through its links' targets and its title; the popup tells the main window when it starts
// closing (32897) and when it is to be deleted (32898).
class CAnnounceDlg : public platform::MessageTarget,
                     private platform::PageWindowListener,
                     private platform::BrowserPaneListener {
public:
    static constexpr const char* kCaption = "Nimbolt Message";
    static constexpr int kCloseDelayMs = 1000;
    static constexpr int kCloseBoxDelayMs = 3000;

    using OpenOutside = std::function<void(const std::string&)>;
    CAnnounceDlg(platform::EventLoop& loop, platform::TargetId mainWindow,
                 platform::Desktop& desktop, OpenOutside openOutside);
    ~CAnnounceDlg() override;
    CAnnounceDlg(const CAnnounceDlg&) = delete;
    CAnnounceDlg& operator=(const CAnnounceDlg&) = delete;

    // Makes the window (hidden) and its browsers; false leaves nothing made.
    bool Create();

    void SetPage(const std::string& address, const std::string& caption);
    const std::string& page() const { return page_; }
    // "AnnounceWeb" to the page; a caption becomes the window's title.
    void Navigate();
    // Shown at `topLeft` with this size, raised, with the keyboard focus.
    void Show(platform::Point topLeft, platform::Size size);
    void NavigateTracking(const std::string& address);
    bool visible() const;

    platform::TargetId id() const { return id_; }
    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

    int returnedLevel = 0; // from the page's title
    bool modal = false;    // the program makes it modeless

private:
    // The window.
    void closeRequested() override;
    void resized(platform::Size client) override;
    // "AnnounceWeb".
    void beforeNavigate(const std::string& url, bool mainFrame, platform::NavigationCause cause,
                        bool& cancel) override;
    void documentComplete(const std::string& url) override;
    void titleChanged(const std::string& title) override;
    void newWindow(const std::string& url, bool userGesture) override;
    void windowClosing(bool& cancel) override { cancel = true; }
    void resizeRequested(platform::Size size) override;

    void StartClosing(uintptr_t wParam);
    void StopBrowsers();
    void OnCloseTimer(uint32_t timerId);

    platform::EventLoop& loop_;
    platform::TargetId mainWindow_;
    platform::Desktop& desktop_;
    OpenOutside openOutside_;
    platform::TargetHandle id_;
    std::unique_ptr<platform::PageWindow> window_;
    std::unique_ptr<platform::BrowserPane> web_;
    std::unique_ptr<platform::BrowserPane> tracking_;
    std::string page_;
    std::string caption_;
    std::string title_; // the page's title as last reported
};

} // namespace ui
