#include "platform/qt/PaneStandIn.h"

#include "platform/qt/QtSurface.h"
#include "platform/qt/WebPaneLoader.h"

#include <QTimer>

namespace platform::qt {

namespace {

// Tells every stand-in when the panes are released.
class PaneHold : public QObject {
    Q_OBJECT
public:
    static PaneHold& instance() {
        static PaneHold hold;
        return hold;
    }
    bool held = false;

signals:
    void released();
};

} // namespace

PaneStandIn::PaneStandIn(SurfaceWidget* parent, const Rect& rect) : parent_(parent), rect_(rect) {
    QObject::connect(parent, &SurfaceWidget::firstPaintShown, &context_, [this] {
        if (visible_)
            scheduleRealPane();
    });
    QObject::connect(&PaneHold::instance(), &PaneHold::released, &context_, [this] {
        if (visible_ && parent_ && parent_->isVisible() && parent_->paintedSinceShown)
            scheduleRealPane();
    });
}

void PaneStandIn::holdAll(bool held) {
    PaneHold& hold = PaneHold::instance();
    const bool release = hold.held && !held;
    hold.held = held;
    if (release)
        emit hold.released();
}

PaneStandIn::~PaneStandIn() = default;

void PaneStandIn::scheduleRealPane() {
    if (real_ || scheduled_)
        return;
    scheduled_ = true;
    // Only once the window's face is on the screen, so that showing it never waits for the web
    // engine.
    QTimer::singleShot(0, &context_, [this] {
        scheduled_ = false;
        becomeReal();
    });
}

void PaneStandIn::becomeReal() {
    if (real_ || !parent_ || !parent_->isVisible() || !visible_ || PaneHold::instance().held)
        return;
    WebPaneFactory* factory = webPaneFactory();
    if (factory)
        real_ = factory->createPane(parent_);
    if (!real_) {
        // It stays an empty stand-in; the program decides whether it can go on without it.
        if (!failed_ && listener_) {
            failed_ = true;
            listener_->paneFailed();
        }
        return;
    }
    real_->setListener(listener_);
    real_->setGeometry(rect_);
    if (page_)
        real_->navigateApproved(page_->url, page_->flags);
    real_->show();
}

void PaneStandIn::setGeometry(const Rect& rect) {
    rect_ = rect;
    if (real_)
        real_->setGeometry(rect);
}

Rect PaneStandIn::geometry() const {
    return real_ ? real_->geometry() : rect_;
}

void PaneStandIn::show() {
    visible_ = true;
    if (real_)
        real_->show();
    else if (parent_ && parent_->isVisible() && parent_->paintedSinceShown)
        scheduleRealPane();
}

void PaneStandIn::hide() {
    visible_ = false;
    if (real_)
        real_->hide();
}

bool PaneStandIn::isVisible() const {
    return real_ ? real_->isVisible() : visible_;
}

void PaneStandIn::navigate(const std::string& url, int flags) {
    if (real_) {
        real_->navigate(url, flags);
        return;
    }
    bool cancel = false;
    if (listener_)
        listener_->beforeNavigate(url, true, NavigationCause::Program, cancel);
    if (!cancel)
        page_ = Page{url, flags};
}

void PaneStandIn::stop() {
    // Nothing is in flight before the pane is real; the remembered page stays.
    if (real_)
        real_->stop();
}

bool PaneStandIn::busy() const {
    return real_ && real_->busy();
}

ReadyState PaneStandIn::readyState() const {
    if (real_)
        return real_->readyState();
    return page_ ? ReadyState::Complete : ReadyState::Uninitialised;
}

std::string PaneStandIn::location() const {
    if (real_)
        return real_->location();
    return page_ ? page_->url : std::string();
}

void PaneStandIn::focus() {
    if (real_)
        real_->focus();
}

void PaneStandIn::print() {
    if (real_)
        real_->print(); // a stand-in shows no page to print
}

void PaneStandIn::setListener(BrowserPaneListener* listener) {
    listener_ = listener;
    if (real_)
        real_->setListener(listener);
}

} // namespace platform::qt

#include "PaneStandIn.moc"
