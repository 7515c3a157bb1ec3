// The floor the benchmarks compare against: a bare frameless 940 x 715 window with a tray icon
// and nothing else. "floor 2" starts into the tray only, as "Vederiv 2" does. With "minute" it
// also runs a timer that fires every minute and does nothing: what one wake-up a minute costs
// on the machine, the least a program with a minute timer can cost there.
// Built as nimbolt-floor-panes, the window also has the program's three web panes where the
// program puts them (the centre one sized to nothing, as before a tab opens a page), each
// showing the local page the program shows first, in an uncached off-the-record profile as the
// program's: what the web engine costs a window, the least such a window can cost.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <cstring>

#ifdef NIMBOLT_FLOOR_PANES
#include "platform/qt/WebEngineSetup.h"

#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineView>
#endif

namespace {

// A window that turns a small arrow one step whenever asked, and paints only the arrow's box.
class TurningArrow : public QWidget {
public:
    void step() {
        angle_ = (angle_ + 1) % 360;
        update(kBox);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(kBox, Qt::darkBlue);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(kBox.center());
        painter.rotate(angle_);
        painter.setPen(QPen(Qt::yellow, 3));
        painter.drawLine(0, 0, 40, 0);
    }

private:
    static constexpr QRect kBox{240, 200, 100, 100};
    int angle_ = 0;
};

#ifdef NIMBOLT_FLOOR_PANES
void AddPanes(QWidget& window) {
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-logging --log-level=3"); // as the program
    platform::qt::prepareWebEngine();
    auto* profile = new QWebEngineProfile(&window);
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    const QString local = QCoreApplication::applicationDirPath() + "/Local/";
    struct Pane {
        QRect rect;
        const char* page;
    };
    const Pane panes[] = {
        {QRect(154, 125, 0, 0), "center_loading.html"},
        {QRect(QPoint(50, 465), QPoint(776, 553)), "bot_loading.html"},
        {QRect(QPoint(468, 148), QPoint(767, 447)), "WxWindow_loading.html"},
    };
    for (const Pane& pane : panes) {
        auto* view = new QWebEngineView(profile, &window);
        view->setGeometry(pane.rect);
        view->load(QUrl::fromLocalFile(local + pane.page));
        view->show();
    }
}
#endif

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bool trayOnly = false;
    bool minuteTimer = false;
    bool turning = false;
    for (int i = 1; i < argc; ++i) {
        trayOnly = trayOnly || std::strcmp(argv[i], "2") == 0;
        minuteTimer = minuteTimer || std::strcmp(argv[i], "minute") == 0;
        turning = turning || std::strcmp(argv[i], "turning") == 0;
    }
    TurningArrow window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setWindowTitle("floor");
    window.resize(940, 715);
#ifdef NIMBOLT_FLOOR_PANES
    QApplication::setQuitOnLastWindowClosed(false);
    AddPanes(window);
#endif
    QPixmap picture(22, 22);
    picture.fill(Qt::red);
    QSystemTrayIcon icon{QIcon(picture)};
    icon.show();
    if (!trayOnly)
        window.show();
    QTimer minute;
    if (minuteTimer) {
        QObject::connect(&minute, &QTimer::timeout, [] {});
        minute.start(60000);
    }
    QTimer steps;
    if (turning) {
        QObject::connect(&steps, &QTimer::timeout, &window, &TurningArrow::step);
        steps.start(250);
    }
    return app.exec();
}
