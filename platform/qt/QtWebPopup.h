#pragma once

#include "platform/WebPopup.h"
#include "platform/qt/WebPaneApi.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QProgressBar;

namespace platform::qt {

// The popup web window: a dialog whose page fills it, with a thin busy strip at its foot while
// the page loads. Its pane comes from the web pane library.
class QtWebPopup final : public WebPopup, private BrowserPane, private BrowserPaneListener {
public:
    static constexpr int kStripHeight = 4;

    // Null when the web pane library cannot be loaded.
    static std::unique_ptr<QtWebPopup> create(const WebPopupShape& shape);
    ~QtWebPopup() override;

    BrowserPane& pane() override { return *this; }
    int exec() override;
    void end(int code) override;
    QDialog* dialog() const { return dialog_; }

private:
    QtWebPopup(const WebPopupShape& shape, WebPaneFactory& factory);

    // The pane as the program sees it: the real one, with the busy strip listening in.
    void setGeometry(const Rect& rect) override { pane_->setGeometry(rect); }
    Rect geometry() const override { return pane_->geometry(); }
    void show() override { pane_->show(); }
    void hide() override { pane_->hide(); }
    bool isVisible() const override { return pane_->isVisible(); }
    void navigate(const std::string& url, int flags) override { pane_->navigate(url, flags); }
    void stop() override { pane_->stop(); }
    bool busy() const override { return pane_->busy(); }
    ReadyState readyState() const override { return pane_->readyState(); }
    std::string location() const override { return pane_->location(); }
    void focus() override { pane_->focus(); }
    void print() override { pane_->print(); }
    void setListener(BrowserPaneListener* listener) override { listener_ = listener; }

    void beforeNavigate(const std::string& url, bool mainFrame, NavigationCause cause,
                        bool& cancel) override;
    void loadStarted() override;
    void loadStopped() override;
    void navigateComplete(const std::string& url) override;
    void documentComplete(const std::string& url) override;
    void titleChanged(const std::string& title) override;
    void newWindow(const std::string& url, bool userGesture) override;
    void windowClosing(bool& cancel) override;
    void navigateError(const std::string& url, int status) override;

    QPointer<QDialog> dialog_;
    QProgressBar* strip_ = nullptr;
    std::unique_ptr<LoadedPane> pane_;
    BrowserPaneListener* listener_ = nullptr;
};

} // namespace platform::qt
