// Test-only module standing for another library of the program that shows web pages on its own
// (the dialog kit's page box): loaded late, it makes a web view without the backend's loader.
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>

extern "C" __attribute__((visibility("default"))) bool foreign_view_loads(const char* url) {
    QWebEngineView view;
    view.resize(300, 200);
    bool ok = false;
    QEventLoop wait;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool success) {
        ok = success;
        wait.quit();
    });
    QTimer::singleShot(30000, &wait, &QEventLoop::quit);
    view.load(QUrl(QString::fromUtf8(url)));
    view.show();
    wait.exec();
    return ok;
}
