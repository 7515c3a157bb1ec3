#pragma once

#include "platform/PageWindow.h"

#include <QPointer>
#include <QWidget>

namespace platform::qt {

// The widget of a page window: a plain top-level window whose close box and size changes go to
// the program.
class PageWindowWidget : public QWidget {
    Q_OBJECT
public:
    PageWindowListener* listener = nullptr;

signals:
    void shown();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

class QtPageWindow : public PageWindow {
public:
    explicit QtPageWindow(Size size);
    ~QtPageWindow() override;

    void setTitle(const std::string& title) override;
    std::string title() const override;
    void move(Point topLeft) override;
    Point position() const override;
    void resize(Size size) override;
    Size size() const override;
    void show() override;
    void hide() override;
    bool isVisible() const override;
    // Its panes load the web engine only once the window is on the screen.
    std::unique_ptr<BrowserPane> createPane(const Rect& rect) override;
    void setListener(PageWindowListener* listener) override;

private:
    QPointer<PageWindowWidget> widget_;
};

} // namespace platform::qt
