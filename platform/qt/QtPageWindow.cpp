#include "platform/qt/QtPageWindow.h"

#include "platform/qt/WebPaneLoader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

#include <optional>

namespace platform::qt {

namespace {

// A pane of a page window. Until the window is on the screen it only remembers what it is told
// (so a window made and kept hidden never starts the web engine); then it becomes a real pane
// and forwards everything. Navigation requests are put to the listener before they are
// remembered, as a real pane would.
class PagePane : public BrowserPane {
public:
    PagePane(PageWindowWidget* window, const Rect& rect) : window_(window), rect_(rect) {
        QObject::connect(window, &PageWindowWidget::shown, &context_, [this] { scheduleReal(); });
    }

    void setGeometry(const Rect& rect) override {
        rect_ = rect;
        if (real_)
            real_->setGeometry(rect);
    }
    Rect geometry() const override { return real_ ? real_->geometry() : rect_; }
    void show() override {
        visible_ = true;
        if (real_)
            real_->show();
        else
            scheduleReal();
    }
    void hide() override {
        visible_ = false;
        if (real_)
            real_->hide();
    }
    bool isVisible() const override { return visible_; }
    void navigate(const std::string& url, int flags) override {
        if (real_) {
            real_->navigate(url, flags);
            return;
        }
        bool cancel = false;
        if (listener_)
            listener_->beforeNavigate(url, true, NavigationCause::Program, cancel);
        if (cancel)
            return;
        page_ = Page{url, flags};
        scheduleReal();
    }
    void stop() override {
        if (real_)
            real_->stop();
    }
    bool busy() const override { return real_ ? real_->busy() : page_.has_value(); }
    ReadyState readyState() const override {
        if (real_)
            return real_->readyState();
        return page_ ? ReadyState::Loading : ReadyState::Uninitialised;
    }
    std::string location() const override {
        if (real_)
            return real_->location();
        return page_ ? page_->url : std::string();
    }
    void focus() override {
        if (real_)
            real_->focus();
    }
    void print() override {
        if (real_)
            real_->print();
    }
    void setListener(BrowserPaneListener* listener) override {
        listener_ = listener;
        if (real_)
            real_->setListener(listener);
    }

private:
    // A pane with something to show becomes real once its window is on the screen (a hidden
    // pane with a page too: its page still loads).
    void scheduleReal() {
        if (real_ || scheduled_ || !window_ || !window_->isVisible() || (!visible_ && !page_))
            return;
        scheduled_ = true;
        QTimer::singleShot(0, &context_, [this] {
            scheduled_ = false;
            becomeReal();
        });
    }
    void becomeReal() {
        if (real_ || !window_ || !window_->isVisible())
            return;
        WebPaneFactory* factory = webPaneFactory();
        if (!factory)
            return;
        real_ = factory->createPane(window_);
        if (!real_)
            return;
        real_->setListener(listener_);
        real_->setGeometry(rect_);
        if (page_)
            real_->navigateApproved(page_->url, page_->flags);
        if (visible_)
            real_->show();
    }

    struct Page {
        std::string url;
        int flags;
    };
    QPointer<PageWindowWidget> window_;
    QObject context_;
    Rect rect_;
    bool visible_ = false;
    bool scheduled_ = false;
    std::optional<Page> page_;
    BrowserPaneListener* listener_ = nullptr;
    std::unique_ptr<LoadedPane> real_;
};

} // namespace

void PageWindowWidget::closeEvent(QCloseEvent* e) {
    e->ignore(); // the program decides when the window goes
    if (listener)
        listener->closeRequested();
}

void PageWindowWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (listener)
        listener->resized({width(), height()});
}

void PageWindowWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    emit shown();
}

QtPageWindow::QtPageWindow(Size size) : widget_(new PageWindowWidget) {
    widget_->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    widget_->setWindowIcon(QApplication::windowIcon());
    // The program's own icon, as its main window shows it.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != widget_ && !top->windowIcon().isNull()) {
            widget_->setWindowIcon(top->windowIcon());
            break;
        }
    widget_->resize(size.width, size.height);
}

QtPageWindow::~QtPageWindow() {
    if (widget_) {
        widget_->listener = nullptr;
        delete widget_.data();
    }
}

void QtPageWindow::setTitle(const std::string& title) {
    widget_->setWindowTitle(QString::fromStdString(title));
}

std::string QtPageWindow::title() const {
    return widget_->windowTitle().toStdString();
}

void QtPageWindow::move(Point topLeft) {
    widget_->move(topLeft.x, topLeft.y);
}

Point QtPageWindow::position() const {
    return {widget_->x(), widget_->y()};
}

void QtPageWindow::resize(Size size) {
    widget_->resize(size.width, size.height);
}

Size QtPageWindow::size() const {
    return {widget_->width(), widget_->height()};
}

void QtPageWindow::show() {
    widget_->showNormal();
    widget_->raise();
    widget_->activateWindow();
}

void QtPageWindow::hide() {
    widget_->hide();
}

bool QtPageWindow::isVisible() const {
    return widget_->isVisible();
}

std::unique_ptr<BrowserPane> QtPageWindow::createPane(const Rect& rect) {
    return std::make_unique<PagePane>(widget_, rect);
}

void QtPageWindow::setListener(PageWindowListener* listener) {
    widget_->listener = listener;
}

} // namespace platform::qt
