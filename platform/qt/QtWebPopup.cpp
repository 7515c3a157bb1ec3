#include "platform/qt/QtWebPopup.h"

#include "platform/qt/WebPaneLoader.h"

#include <QProgressBar>

namespace platform::qt {

std::unique_ptr<QtWebPopup> QtWebPopup::create(const WebPopupShape& shape) {
    WebPaneFactory* factory = webPaneFactory();
    if (!factory)
        return nullptr;
    return std::unique_ptr<QtWebPopup>(new QtWebPopup(shape, *factory));
}

QtWebPopup::QtWebPopup(const WebPopupShape& shape, WebPaneFactory& factory) : dialog_(new QDialog) {
    dialog_->setWindowTitle(QString::fromStdString(shape.title));
    dialog_->setFixedSize(shape.size.width, shape.size.height + kStripHeight);
    strip_ = new QProgressBar(dialog_);
    strip_->setRange(0, 0); // busy, with no measure of how far
    strip_->setTextVisible(false);
    strip_->setGeometry(0, shape.size.height, shape.size.width, kStripHeight);
    strip_->hide();
    pane_ = factory.createPane(dialog_);
    pane_->setGeometry(Rect::fromSize(0, 0, shape.size.width, shape.size.height));
    pane_->setListener(this);
}

QtWebPopup::~QtWebPopup() {
    if (pane_)
        pane_->setListener(nullptr);
    pane_.reset(); // the view before the dialog that holds it
    delete dialog_.data();
}

int QtWebPopup::exec() {
    return dialog_->exec();
}

void QtWebPopup::end(int code) {
    dialog_->done(code);
}

void QtWebPopup::beforeNavigate(const std::string& url, bool mainFrame, NavigationCause cause,
                                bool& cancel) {
    if (listener_)
        listener_->beforeNavigate(url, mainFrame, cause, cancel);
}
void QtWebPopup::loadStarted() {
    strip_->show();
    if (listener_)
        listener_->loadStarted();
}
void QtWebPopup::loadStopped() {
    strip_->hide();
    if (listener_)
        listener_->loadStopped();
}
void QtWebPopup::navigateComplete(const std::string& url) {
    if (listener_)
        listener_->navigateComplete(url);
}
void QtWebPopup::documentComplete(const std::string& url) {
    if (listener_)
        listener_->documentComplete(url);
}
void QtWebPopup::titleChanged(const std::string& title) {
    if (listener_)
        listener_->titleChanged(title);
}
void QtWebPopup::newWindow(const std::string& url, bool userGesture) {
    if (listener_)
        listener_->newWindow(url, userGesture);
}
void QtWebPopup::windowClosing(bool& cancel) {
    if (listener_)
        listener_->windowClosing(cancel);
}
void QtWebPopup::navigateError(const std::string& url, int status) {
    if (listener_)
        listener_->navigateError(url, status);
}

} // namespace platform::qt
