// The floor the benchmarks compare against: a bare frameless 940 x 715 window with a tray icon
// and nothing else. "floor 2" starts into the tray only, as "Vederiv 2" does. With "minute" it
// also runs a timer that fires every minute and does nothing: what one wake-up a minute costs
// on the machine, the least a program with a minute timer can cost there.
#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bool trayOnly = false;
    bool minuteTimer = false;
    for (int i = 1; i < argc; ++i) {
        trayOnly = trayOnly || std::strcmp(argv[i], "2") == 0;
        minuteTimer = minuteTimer || std::strcmp(argv[i], "minute") == 0;
    }
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setWindowTitle("floor");
    window.resize(940, 715);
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
    return app.exec();
}
