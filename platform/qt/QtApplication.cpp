#include "platform/qt/QtApplication.h"

#include "platform/qt/QtCanvas.h"

namespace platform::qt {

std::unique_ptr<QApplication> startApplication(int& argc, char** argv) {
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    return app;
}

} // namespace platform::qt
