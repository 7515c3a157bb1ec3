// The floor the benchmarks compare against: a bare frameless 940 x 715 window with a tray icon
// and nothing else. "floor 2" starts into the tray only, as "Vederiv 2" does.
#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool trayOnly = argc > 1 && std::strcmp(argv[1], "2") == 0;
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
    return app.exec();
}
