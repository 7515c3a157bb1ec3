#include "platform/qt/webpanes/WebPane.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace platform::qt {

namespace {

std::string utf8(const QString& s) {
    return s.toUtf8().toStdString();
}

// Panes that must neither read nor keep cached pages share one profile without a cache.
QWebEngineProfile* uncachedProfile() {
    static QWebEngineProfile* profile = [] {
        auto* p = new QWebEngineProfile(); // off the record
        p->setHttpCacheType(QWebEngineProfile::NoCache);
        return p;
    }();
    return profile;
}

int statusOf(const QWebEngineLoadingInfo& info) {
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
        return info.errorCode();
    const int code = info.errorCode();
    return code < 0 ? code : code > 0 ? -code : -1;
}

} // namespace

ListeningPage::ListeningPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {}

bool ListeningPage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                            bool isMainFrame) {
    if (type == NavigationTypeRedirect)
        return true;
    const QString address = url.toString();
    if (isMainFrame && !approved.isEmpty() && address == approved) {
        approved.clear();
        return true;
    }
    approved.clear();
    const NavigationCause cause = type == NavigationTypeTyped         ? NavigationCause::Program
                                  : type == NavigationTypeLinkClicked ? NavigationCause::UserClick
                                                                      : NavigationCause::Page;
    bool cancel = false;
    if (listener)
        listener->beforeNavigate(utf8(address), isMainFrame, cause, cancel);
    return !cancel;
}

WebPane::WebPane(QWidget* parent) : view_(new QWebEngineView(parent)) {
    view_->hide();
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    // The pane keeps its own keys, printing among them; a page's script may ask to print too.
    auto* printKey = new QShortcut(QKeySequence::Print, view_);
    printKey->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(printKey, &QShortcut::activated, view_, [this] { print(); });
    QObject::connect(view_, &QWebEngineView::printRequested, view_, [this] { print(); });
    QObject::connect(view_, &QWebEngineView::printFinished, view_,
                     [this](bool) { printer_.reset(); });
}

WebPane::~WebPane() {
    if (!view_)
        return;
    if (!printer_) {
        delete view_.data(); // the page is the view's child
        return;
    }
    // The engine's print worker still writes through the printer: the view and the printer stay,
    // out of sight and cut off from this pane, until the job ends.
    QWebEngineView* view = view_.data();
    QPrinter* printer = printer_.release();
    QObject::disconnect(view, nullptr, view, nullptr); // this pane's own handlers
    if (page_) {
        page_->listener = nullptr;
        QObject::disconnect(page_, nullptr, page_, nullptr);
    }
    delete view->findChild<QShortcut*>();
    view->hide();
    view->setParent(nullptr);
    QObject::connect(view, &QWebEngineView::printFinished, view, [view, printer](bool) {
        delete printer;
        view->deleteLater();
    });
}

void WebPane::ensurePage(int flags) {
    if (page_)
        return;
    // The profile is fixed for the page's life, so the first navigation chooses it.
    QWebEngineProfile* profile =
        (flags & kNavNoWriteToCache) ? uncachedProfile() : QWebEngineProfile::defaultProfile();
    page_ = new ListeningPage(profile, view_);
    page_->listener = listener_;
    page_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // A local page reads no other file and reaches no server: the program's own pages need
    // neither, and a file that got into a pane must not read the user's files.
    page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);

    QObject::connect(
        page_, &QWebEnginePage::loadingChanged, page_, [this](const QWebEngineLoadingInfo& info) {
            switch (info.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus:
                loading_ = true;
                state_ = ReadyState::Loading;
                if (listener_)
                    listener_->loadStarted();
                return;
            case QWebEngineLoadingInfo::LoadSucceededStatus:
                loading_ = false;
                state_ = ReadyState::Complete;
                if (clearHistory_)
                    page_->history()->clear();
                if (listener_) {
                    listener_->loadStopped();
                    listener_->documentComplete(utf8(info.url().toString()));
                }
                return;
            case QWebEngineLoadingInfo::LoadFailedStatus:
                loading_ = false;
                state_ = ReadyState::Complete;
                if (listener_) {
                    listener_->navigateError(utf8(info.url().toString()), statusOf(info));
                    listener_->loadStopped();
                }
                return;
            case QWebEngineLoadingInfo::LoadStoppedStatus:
                loading_ = false;
                state_ = ReadyState::Complete;
                if (listener_)
                    listener_->loadStopped();
                return;
            }
        });
    QObject::connect(page_, &QWebEnginePage::urlChanged, page_, [this](const QUrl& url) {
        if (!loading_ || url == committed_)
            return;
        committed_ = url;
        state_ = ReadyState::Interactive;
        if (listener_)
            listener_->navigateComplete(utf8(url.toString()));
    });
    QObject::connect(page_, &QWebEnginePage::titleChanged, page_, [this](const QString& title) {
        if (listener_)
            listener_->titleChanged(utf8(title));
    });
    QObject::connect(page_, &QWebEnginePage::newWindowRequested, page_,
                     [this](QWebEngineNewWindowRequest& request) {
                         // Reported only: what opens, if anything, is the program's choice.
                         if (listener_)
                             listener_->newWindow(utf8(request.requestedUrl().toString()),
                                                  request.isUserInitiated());
                     });
    QObject::connect(page_, &QWebEnginePage::geometryChangeRequested, page_,
                     [this](const QRect& geometry) {
                         if (listener_)
                             listener_->resizeRequested({geometry.width(), geometry.height()});
                     });
    QObject::connect(page_, &QWebEnginePage::windowCloseRequested, page_, [this] {
        bool cancel = false;
        if (listener_)
            listener_->windowClosing(cancel);
        // A page never closes the pane, whatever the answer.
    });
    view_->setPage(page_);
}

void WebPane::setGeometry(const Rect& rect) {
    view_->setGeometry(rect.left, rect.top, rect.width(), rect.height());
}

Rect WebPane::geometry() const {
    const QRect g = view_->geometry();
    return Rect::fromSize(g.x(), g.y(), g.width(), g.height());
}

void WebPane::show() {
    shown_ = true;
    view_->show();
}

void WebPane::hide() {
    shown_ = false;
    view_->hide();
}

bool WebPane::isVisible() const {
    return shown_;
}

// An address, or an absolute local path (as the design's page defaults are written).
static QUrl addressOf(const QString& text) {
    return text.startsWith('/') ? QUrl::fromLocalFile(text) : QUrl(text);
}

void WebPane::load(const QString& url, int flags) {
    ensurePage(flags);
    clearHistory_ = flags & kNavNoHistory;
    QWebEngineHttpRequest request{addressOf(url)};
    if (flags & kNavNoReadFromCache) {
        request.setHeader("Cache-Control", "no-cache");
        request.setHeader("Pragma", "no-cache");
    }
    page_->load(request);
}

void WebPane::navigate(const std::string& url, int flags) {
    load(QString::fromStdString(url), flags);
}

void WebPane::navigateApproved(const std::string& url, int flags) {
    ensurePage(flags);
    page_->approved = addressOf(QString::fromStdString(url)).toString();
    load(QString::fromStdString(url), flags);
}

void WebPane::stop() {
    if (page_)
        page_->triggerAction(QWebEnginePage::Stop);
}

std::string WebPane::location() const {
    return page_ ? utf8(page_->url().toString()) : std::string();
}

void WebPane::print() {
    if (!page_ || printer_)
        return; // nothing to print, or a job is still running
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), view_->window());
    dialog.setWindowTitle("Print");
    if (dialog.exec() != QDialog::Accepted)
        return;
    printer_ = std::move(printer);
    view_->print(printer_.get());
}

void WebPane::focus() {
    view_->setFocus();
}

void WebPane::setListener(BrowserPaneListener* listener) {
    listener_ = listener;
    if (page_)
        page_->listener = listener;
}

} // namespace platform::qt
