#pragma once

#include "platform/qt/WebPaneApi.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

class QPrinter;

namespace platform::qt {

// Puts every navigation request to the pane's listener first.
class ListeningPage : public QWebEnginePage {
    Q_OBJECT
public:
    ListeningPage(QWebEngineProfile* profile, QObject* parent);

    BrowserPaneListener* listener = nullptr;
    QString approved; // the one address that is let through without asking

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

// A real pane: a web view inside the main window.
class WebPane : public LoadedPane {
public:
    explicit WebPane(QWidget* parent);
    ~WebPane() override;

    void setGeometry(const Rect& rect) override;
    Rect geometry() const override;
    void show() override;
    void hide() override;
    bool isVisible() const override;
    void navigate(const std::string& url, int flags) override;
    void navigateApproved(const std::string& url, int flags) override;
    void stop() override;
    bool busy() const override { return loading_; }
    ReadyState readyState() const override { return state_; }
    std::string location() const override;
    void focus() override;
    void print() override;
    void setListener(BrowserPaneListener* listener) override;

private:
    void ensurePage(int flags);
    void load(const QString& url, int flags);

    QPointer<QWebEngineView> view_;
    ListeningPage* page_ = nullptr;
    BrowserPaneListener* listener_ = nullptr;
    bool shown_ = false;
    bool loading_ = false;
    bool clearHistory_ = false;
    ReadyState state_ = ReadyState::Uninitialised;
    QUrl committed_;
    std::unique_ptr<QPrinter> printer_; // the job in progress; one at a time
};

} // namespace platform::qt
