// A manual check of the Qt backend as the program drives it: the loop, a 940 × 715 window with a
// drawn back buffer, a tray icon and two web panes. Prints memory and timings; can save a
// screenshot of the screen. Not installed.
//
//   nimbolt-qt-demo [--tray] [--no-panes] [--seconds N] [--page FILE] [--screenshot FILE.png]
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/Messages.h"
#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/WebPaneLoader.h"

#include <QExposeEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using namespace platform;

long pssKiB() {
    std::ifstream f("/proc/self/smaps_rollup");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("Pss:", 0) == 0)
            return std::stol(line.substr(4));
    return -1;
}

double sinceMs(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

struct PaneReport : BrowserPaneListener {
    const char* name;
    std::chrono::steady_clock::time_point start;
    explicit PaneReport(const char* n) : name(n) {}
    void documentComplete(const std::string& url) override {
        std::printf("%s pane loaded %s after %.0f ms\n", name, url.c_str(), sinceMs(start));
    }
};

// Reports when the window first becomes visible on the screen.
struct ExposeWatch : QObject {
    std::chrono::steady_clock::time_point start;
    bool seen = false;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Expose && !seen && static_cast<QWindow*>(o)->isExposed()) {
            seen = true;
            std::printf("window exposed after %.0f ms\n", sinceMs(start));
        }
        return false;
    }
};

struct Demo : MessageTarget {
    EventLoop& loop;
    ModalRun run;
    explicit Demo(EventLoop& l) : loop(l) {}
    intptr_t handleMessage(uint32_t msg, uintptr_t, intptr_t) override {
        if (msg == kMsgTimer)
            loop.endModal(run, 0);
        return 0;
    }
};

} // namespace

int main(int argc, char** argv) {
    bool tray = false, panes = true;
    int seconds = 5;
    std::string page, screenshot;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--tray"))
            tray = true;
        else if (!std::strcmp(argv[i], "--no-panes"))
            panes = false;
        else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--page") && i + 1 < argc)
            page = argv[++i];
        else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
            screenshot = argv[++i];
    }

    SystemClock clock;
    EventLoop loop(clock);
    auto desktop = qt::createQtDesktop(argc, argv, loop);
    std::printf("started: %ld KiB PSS\n", pssKiB());

    auto surface = desktop->createSurface({940, 715});
    auto back = desktop->createCanvas({940, 715});
    back->fillRect(back->bounds(), rgb(24, 60, 120));
    back->fillRect({150, 125, 350, 448}, rgb(40, 90, 160));
    const FontSpec title = FontSpec::fromPoints(9, 400);
    back->drawText({165, 117}, "My Vederiv:  New York, NY 10001", title, rgb(255, 255, 255));
    back->drawText({250, 300}, "72°", FontSpec::fromPoints(20, 700), rgb(255, 255, 255),
                   TextAnchor::CentreBaseline);
    surface->present(*back, back->bounds());
    surface->move({100, 100});

    auto trayIcon = desktop->createTray();
    auto icon = desktop->createCanvas({32, 32});
    icon->fillRect(icon->bounds(), rgb(150, 150, 150));
    icon->drawText({-1, 0}, "72°", FontSpec{.face = "Arial", .pixelSize = 19, .weight = 700},
                   rgb(10, 10, 10), TextAnchor::LeftTop);
    trayIcon->setIcon(*icon, nullptr);
    trayIcon->setTip("Live Nimbolt");
    trayIcon->show();
    std::printf("tray available: %s\n", trayIcon->available() ? "yes" : "no");

    PaneReport bottomReport("bottom"), sideReport("weather-window");
    std::unique_ptr<BrowserPane> bottom, side;
    if (panes) {
        bottom = desktop->createBrowserPane(*surface, {50, 465, 777, 554});
        side = desktop->createBrowserPane(*surface, {468, 148, 768, 448});
        bottom->setListener(&bottomReport);
        side->setListener(&sideReport);
        const std::string url =
            page.empty()
                ? "data:text/html,<body style='background:%23ffd'>Nimbolt</body>"
                : QUrl::fromLocalFile(QString::fromStdString(page)).toString().toStdString();
        bottom->show();
        side->show();
        bottom->navigate(url, kNavNoHistory | kNavNoReadFromCache | kNavNoWriteToCache);
        side->navigate(url, kNavNoHistory | kNavNoReadFromCache | kNavNoWriteToCache);
    }

    Demo demo(loop);
    const TargetId id = loop.addTarget(&demo);
    const auto t0 = std::chrono::steady_clock::now();
    bottomReport.start = sideReport.start = t0;
    ExposeWatch expose;
    expose.start = t0;
    if (!tray) {
        auto* widget = static_cast<qt::QtSurface&>(*surface).widget();
        widget->winId(); // the native window exists now, so its first expose can be watched
        widget->windowHandle()->installEventFilter(&expose);
        surface->show();
    }
    loop.setTimer(id, 1, int64_t(seconds) * 1000);
    loop.runModal(demo.run);
    loop.removeTarget(id);

    std::printf("after %d s: %ld KiB PSS, web engine %s\n", seconds, pssKiB(),
                qt::webPanesLoaded() ? "loaded" : "not loaded");
    if (!screenshot.empty()) {
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        std::printf("screenshot %s: %s\n", screenshot.c_str(),
                    shot.save(QString::fromStdString(screenshot)) ? "saved" : "failed");
    }
    bottom.reset();
    side.reset();
    trayIcon.reset();
    surface.reset();
    return 0;
}
