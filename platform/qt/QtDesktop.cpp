#include "platform/qt/QtDesktop.h"

#include "platform/qt/PaneStandIn.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtChoiceDialog.h"
#include "platform/qt/QtLoopBridge.h"
#include "platform/qt/QtMenu.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtNoteDialog.h"
#include "platform/qt/QtPageWindow.h"
#include "platform/qt/QtScreen.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtTray.h"
#include "platform/qt/QtWebPopup.h"
#include "platform/qt/WebPaneLoader.h"
#include "platform/sound/CanberraSound.h"

#include <QApplication>
#include <QDialog>

#include <stdexcept>
#include <thread>

namespace platform::qt {

namespace {

class QtDesktop : public Desktop {
public:
    QtDesktop(int& argc, char** argv, EventLoop& loop)
        : app_(QCoreApplication::instance() ? nullptr : startApplication(argc, argv)),
          bridge_(loop) {
        installFontSubstitutes();
        // The first frame waits for the font configuration and the image plugins (several
        // milliseconds): a second core loads them meanwhile.
        drawingWarmUp_ = std::thread(warmUpDrawing);
        watchForForeignWebEngine();
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, &bridge_, [this] {
            if (sessionEnd_)
                sessionEnd_();
        });
    }

    ~QtDesktop() override {
        if (drawingWarmUp_.joinable())
            drawingWarmUp_.join();
    }

    std::unique_ptr<Surface> createSurface(Size size) override {
        return std::make_unique<QtSurface>(size);
    }
    std::unique_ptr<Canvas> createCanvas(Size size, int scale = 1) override {
        return std::make_unique<QtCanvas>(size.width, size.height, 0, scale);
    }
    ImageDecoder& images() override { return images_; }
    std::unique_ptr<Tray> createTray() override { return std::make_unique<QtTray>(); }
    std::unique_ptr<PageWindow> createPageWindow(Size size) override {
        return std::make_unique<QtPageWindow>(size);
    }
    std::unique_ptr<Sound> createSound(const std::string& resourceDir) override {
        return std::make_unique<CanberraSound>(resourceDir);
    }
    std::unique_ptr<BrowserPane> createBrowserPane(Surface& parent, const Rect& rect) override {
        auto* surface = dynamic_cast<QtSurface*>(&parent);
        if (!surface)
            throw std::invalid_argument("a pane needs a surface of the same desktop");
        if (!webPanesAvailable())
            return nullptr;
        return std::make_unique<PaneStandIn>(surface->widget(), rect);
    }
    Menu& menu() override { return menu_; }
    MessageBox& messageBox() override { return messageBox_; }
    Screen& screen() override { return screen_; }
    void setSessionEndHandler(std::function<void()> handler) override {
        sessionEnd_ = std::move(handler);
    }
    void holdWebPanes(bool held) override { PaneStandIn::holdAll(held); }
    void closeModalDialogs() override {
        // Pop-up menus first (a menu's loop would go on), then the dialogs, innermost first; a
        // widget that refuses to close is left alone.
        for (int guard = 0; guard < 16; ++guard) {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup || !popup->close())
                break;
        }
        for (int guard = 0; guard < 16; ++guard) {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                break;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else if (!modal->close())
                break;
        }
    }

    std::unique_ptr<NoteDialog> createNoteDialog(const NoteDialogContent& content,
                                                 std::function<void(bool)> onOk) override {
        return std::make_unique<QtNoteDialog>(content, std::move(onOk));
    }
    void setDesktopFileName(const std::string& name) override {
        QGuiApplication::setDesktopFileName(QString::fromStdString(name));
    }
    std::unique_ptr<WebPopup> createWebPopup(const WebPopupShape& shape) override {
        if (!webPanesAvailable())
            return nullptr;
        return QtWebPopup::create(shape);
    }
    int runChoiceDialog(const ChoiceDialogContent& content) override {
        return qt::runChoiceDialog(content);
    }

private:
    std::unique_ptr<QApplication> app_; // only when this desktop started Qt
    QtLoopBridge bridge_;
    QtImageDecoder images_;
    QtMenu menu_;
    QtMessageBox messageBox_;
    QtScreen screen_;
    std::function<void()> sessionEnd_;
    std::thread drawingWarmUp_;
};

} // namespace

std::unique_ptr<Desktop> createQtDesktop(int& argc, char** argv, EventLoop& loop) {
    return std::make_unique<QtDesktop>(argc, argv, loop);
}

} // namespace platform::qt
