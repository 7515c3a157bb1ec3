#include "dlgkit/DesktopApplication.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

#include <cstdio>

namespace dlgkit {

QApplication* desktopApplication(const char* dialog) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        std::fprintf(stderr, "Nimbolt: %s not shown: the process has no QApplication\n", dialog);
    return app;
}

void useDialogFont(QWidget* window) {
    QFont font = QApplication::font();
    font.setFamilies({"DejaVu Sans", "Liberation Sans"});
    font.setStyleHint(QFont::SansSerif);
    window->setFont(font);
}

} // namespace dlgkit
