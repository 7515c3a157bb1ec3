// Exports of the web-page box, resolved by name by the dialog kit and the preferences library.
#include "dlgkit/ByNameExports.h"
#include "dlgkit/DesktopApplication.h"
#include "dlgkit/pagebox/WebPageDialog.h"

#include <QApplication>
#include <QQuickWindow>
#include <QUrl>

#include <unistd.h>

#include <cstring>

namespace {

// Settings the web engine needs before its first view: no sandbox when running as root (it
// refuses to start there otherwise; anyone else keeps it), and the software scene graph, which
// the program's own web panes use too (a process has one).
void prepareEngine() {
    static const bool prepared = [] {
        if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    (void)prepared;
}

int showPage(const char* url, const char* caption) {
    if (!url || !*url || !dlgkit::desktopApplication("web page"))
        return 0;
    prepareEngine();
    pagebox::WebPageDialog dialog(QUrl(QString::fromUtf8(url)),
                                  QString::fromUtf8(caption && *caption ? caption : "Nimbolt"));
    // A page that closes the box (window.close()) on the user's click has been answered: the
    // upgrade offer's "Upgrade now" does so, while the box's own Close button, and a page that
    // closes itself, only dismiss it.
    return dialog.exec() == QDialog::Accepted ? 2 : 1;
}

// The location-manager page: a link that picks a place closes the box with its address.
int chooseLocation(const char* url, const char* caption, char* chosen, int size) {
    if (!url || !*url || !chosen || size <= 0 || !dlgkit::desktopApplication("web page"))
        return 0;
    prepareEngine();
    pagebox::WebPageDialog dialog(QUrl(QString::fromUtf8(url)),
                                  QString::fromUtf8(caption && *caption ? caption : "Nimbolt"),
                                  /*chooseLocation=*/true);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const QByteArray address = dialog.chosen().toUtf8();
    if (!accepted || address.isEmpty() || address.size() >= size)
        return 1;
    std::memcpy(chosen, address.constData(), static_cast<std::size_t>(address.size()) + 1);
    return 2;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int DoModal(settings::Profile* /*app*/,
                                                              const char* url) {
    return showPage(url, "Nimbolt");
}

extern "C" __attribute__((visibility("default"))) int ShowPage(const char* url,
                                                               const char* caption) {
    return showPage(url, caption);
}

extern "C" __attribute__((visibility("default"))) int
ChooseLocation(const char* url, const char* caption, char* chosen, int size) {
    return chooseLocation(url, caption, chosen, size);
}
