#include "ui/AnnounceDlg.h"

#include "platform/Messages.h"
#include "platform/Trace.h"
#include "settings/ProgramFolder.h"
#include "ui/PageActions.h"
#include "ui/PageOrigins.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace ui {

using platform::Rect;

AnnounceLink ReadAnnounceLink(const std::string& address) {
    std::string lower = address;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t target = lower.find("target");
    if (target == std::string::npos)
        return AnnounceLink::Navigate;
    // "_blank_open" before "_blank", which it contains.
    static constexpr std::pair<const char*, AnnounceLink> kWords[] = {
        {"_blank_open", AnnounceLink::OpenKeepOpen},
        {"_blank", AnnounceLink::OpenAndClose},
        {"_close", AnnounceLink::Close},
        {"_print", AnnounceLink::Print},
        {"_change_skin", AnnounceLink::ChangeSkin},
    };
    for (const auto& [word, link] : kWords)
        if (lower.find(word, target) != std::string::npos)
            return link;
    return AnnounceLink::Navigate;
}

TitleMarkers ReadTitleMarkers(const std::string& title) {
    TitleMarkers markers;
    const bool closes = title.find("#@") != std::string::npos;
    if (!closes && title.find("$@") == std::string::npos)
        return markers;
    markers.marked = true;
    markers.close = closes;
    const size_t sp = title.find("SP");
    if (sp == std::string::npos)
        return markers;
    const size_t eq = title.find('=', sp);
    if (eq == std::string::npos)
        return markers;
    size_t end = title.find(';', eq);
    if (end == std::string::npos)
        end = title.find("@#", eq);
    if (end == std::string::npos)
        end = title.find("@$", eq);
    if (end == std::string::npos)
        return markers;
    // At most two characters of the value count.
    const std::string digits = title.substr(eq + 1, std::min<size_t>(2, end - eq - 1));
    markers.level = std::atoi(digits.c_str());
    return markers;
}

CAnnounceDlg::CAnnounceDlg(platform::EventLoop& loop, platform::TargetId mainWindow,
                           platform::Desktop& desktop, OpenOutside openOutside)
    : loop_(loop), mainWindow_(mainWindow), desktop_(desktop),
      openOutside_(std::move(openOutside)) {}

CAnnounceDlg::~CAnnounceDlg() {
    // The browsers go before their window; neither reports to a popup that is going.
    if (web_)
        web_->setListener(nullptr);
    if (window_)
        window_->setListener(nullptr);
    tracking_.reset();
    web_.reset();
    window_.reset();
}

bool CAnnounceDlg::Create() {
    window_ = desktop_.createPageWindow({508, 400});
    if (!window_)
        return false;
    window_->setTitle(kCaption);
    window_->move({120, 120});
    web_ = window_->createPane({1, 1, 499, 399});
    tracking_ = window_->createPane({1, 1, 1, 1});
    if (!web_ || !tracking_) {
        tracking_.reset();
        web_.reset();
        window_.reset();
        return false;
    }
    tracking_->hide();
    web_->setGeometry(Rect::fromSize(1, 1, 500, 400));
    web_->setListener(this);
    web_->show();
    window_->setListener(this);
    id_.add(loop_, this);
    if (modal)
        Navigate();
    return true;
}

void CAnnounceDlg::SetPage(const std::string& address, const std::string& caption) {
    page_ = address;
    caption_ = caption;
}

void CAnnounceDlg::Navigate() {
    if (!web_ || page_.empty())
        return;
    platform::Trace("announcement: page " + page_);
    web_->navigate(page_, 0);
    if (!caption_.empty())
        window_->setTitle(caption_);
}

void CAnnounceDlg::Show(platform::Point topLeft, platform::Size size) {
    if (!window_)
        return;
    window_->move(topLeft);
    window_->resize(size);
    window_->show();
    web_->focus();
    platform::Trace("announcement: shown at " + std::to_string(topLeft.x) + "," +
                    std::to_string(topLeft.y) + " " + std::to_string(size.width) + "x" +
                    std::to_string(size.height));
}

void CAnnounceDlg::NavigateTracking(const std::string& address) {
    if (tracking_ && !address.empty())
        tracking_->navigate(address, 0);
}

bool CAnnounceDlg::visible() const {
    return window_ && window_->isVisible();
}

void CAnnounceDlg::resized(platform::Size client) {
    if (web_)
        web_->setGeometry(Rect::fromSize(1, 1, client.width, client.height));
}

void CAnnounceDlg::resizeRequested(platform::Size size) {
    // The window takes the width and height the page asks for; its place stays.
    const platform::Size now = window_->size();
    window_->resize(
        {size.width > 0 ? size.width : now.width, size.height > 0 ? size.height : now.height});
}

void CAnnounceDlg::beforeNavigate(const std::string& url, bool mainFrame,
                                  platform::NavigationCause cause, bool& cancel) {
    if (!MayLoadInPane(url, mainFrame, settings::ProgramFolder())) {
        cancel = true; // web pages and the program's own only
        platform::Trace("announcement: page refused " + url.substr(0, 200));
        return;
    }
    const AnnounceLink link = ReadAnnounceLink(url);
    if (link == AnnounceLink::Navigate)
        return;
    cancel = true;
    switch (link) {
    case AnnounceLink::OpenKeepOpen:
    case AnnounceLink::OpenAndClose:
        // The address as the page wrote it, not lower-cased.
        if (OpenOutsideIfAllowed(url, cause == platform::NavigationCause::UserClick, "announcement",
                                 openOutside_))
            platform::Trace("announcement: open outside " + url);
        if (link == AnnounceLink::OpenAndClose)
            StartClosing(1);
        break;
    case AnnounceLink::Close:
        StartClosing(1);
        break;
    case AnnounceLink::Print:
        platform::Trace("announcement: print");
        web_->print();
        break;
    case AnnounceLink::ChangeSkin:
        loop_.send(mainWindow_, kMsgAnnouncementText, 0, 0);
        loop_.send(mainWindow_, kMsgPopupClosed, 1, 0);
        loop_.setTimer(id_, kTimerAnnounceClose, kCloseDelayMs);
        break;
    case AnnounceLink::Navigate:
        break;
    }
}

void CAnnounceDlg::titleChanged(const std::string& title) {
    title_ = title;
}

void CAnnounceDlg::documentComplete(const std::string& /*url*/) {
    const TitleMarkers markers = ReadTitleMarkers(title_);
    if (!markers.marked)
        return;
    returnedLevel = markers.level;
    if (!markers.close)
        return;
    platform::Trace("announcement: the page's title closes it");
    StopBrowsers();
    loop_.send(mainWindow_, kMsgPopupClosed, 1, 0);
    loop_.setTimer(id_, kTimerAnnounceClose, kCloseDelayMs);
}

void CAnnounceDlg::newWindow(const std::string& url, bool userGesture) {
    // The page's new window opens in the user's browser when it may; the popup goes a moment
    // later.
    OpenOutsideIfAllowed(url, userGesture, "announcement", openOutside_);
    loop_.send(mainWindow_, kMsgPopupClosed, 0, 0);
    loop_.setTimer(id_, kTimerAnnounceNewWindow, kCloseDelayMs);
}

void CAnnounceDlg::closeRequested() {
    StopBrowsers();
    window_->hide();
    platform::Trace("announcement: closed by the user");
    loop_.send(mainWindow_, kMsgPopupClosed, 1, 0);
    loop_.setTimer(id_, kTimerAnnounceClose, kCloseBoxDelayMs);
}

void CAnnounceDlg::StartClosing(uintptr_t wParam) {
    platform::Trace("announcement: closing");
    loop_.send(mainWindow_, kMsgPopupClosed, wParam, 0);
    loop_.setTimer(id_, kTimerAnnounceClose, kCloseDelayMs);
}

void CAnnounceDlg::StopBrowsers() {
    if (web_)
        web_->stop();
    if (tracking_)
        tracking_->stop();
}

void CAnnounceDlg::OnCloseTimer(uint32_t timerId) {
    StopBrowsers();
    loop_.killTimer(id_, timerId);
    if (returnedLevel == 1)
        loop_.send(mainWindow_, kMsgAnnouncementText, 0, 0);
    // Posted, not sent: the main window deletes this popup, which must not happen while the
    // popup is still inside its own handler.
    loop_.post(mainWindow_, kMsgPopupDeleted, timerId == kTimerAnnounceClose ? 1 : 0, 0);
}

intptr_t CAnnounceDlg::handleMessage(uint32_t msg, uintptr_t wParam, intptr_t /*lParam*/) {
    if (msg == platform::kMsgTimer &&
        (wParam == kTimerAnnounceClose || wParam == kTimerAnnounceNewWindow))
        OnCloseTimer(static_cast<uint32_t>(wParam));
    return 0;
}

} // namespace ui
