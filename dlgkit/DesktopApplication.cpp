#include "dlgkit/DesktopApplication.h"

#include <QApplication>

#include <cstdio>

namespace dlgkit {

QApplication* desktopApplication(const char* dialog) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        std::fprintf(stderr, "Nimbolt: %s not shown: the process has no QApplication\n", dialog);
    return app;
}

} // namespace dlgkit
