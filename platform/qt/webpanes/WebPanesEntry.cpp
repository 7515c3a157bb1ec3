// Entry point of the web pane library, resolved by name when the first pane is shown.
#include "platform/qt/webpanes/WebPane.h"

#include <QQuickWindow>

namespace platform::qt {

namespace {

class Factory : public WebPaneFactory {
public:
    Factory() {
        // Web views draw through the software scene graph. With a GPU scene graph, adding the
        // first view to a window that is already on screen makes Qt destroy and re-create that
        // window (a second map and a flicker); the software path keeps the window as it is and
        // also costs less memory.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    std::unique_ptr<LoadedPane> createPane(QWidget* parent) override {
        return std::make_unique<WebPane>(parent);
    }
};

} // namespace

} // namespace platform::qt

extern "C" __attribute__((visibility("default"))) platform::qt::WebPaneFactory*
nimbolt_web_pane_factory() {
    static platform::qt::Factory factory;
    return &factory;
}
