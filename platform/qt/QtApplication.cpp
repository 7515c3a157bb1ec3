#include "platform/qt/QtApplication.h"

#include "platform/qt/QtCanvas.h"

#include <QByteArray>

#include <cstdio>

namespace platform::qt {

namespace {

bool debugOutputWanted() {
    return qEnvironmentVariable("NIMBOLT_DEBUG") == "1";
}

// Keeps the toolkit's chatter out of the terminal; what could end the program still shows.
void quietToolkitMessages() {
    static QtMessageHandler qtDefault = nullptr;
    qtDefault = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& where, const QString& text) {
            if (type != QtCriticalMsg && type != QtFatalMsg)
                return;
            if (qtDefault)
                qtDefault(type, where, text);
            else
                std::fprintf(stderr, "%s\n", qPrintable(text));
        });
    // The web engine's own log lines bypass Qt's handler; its processes read these switches.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--log-level") && !flags.contains("logging")) {
        flags += flags.isEmpty() ? "" : " ";
        flags += "--disable-logging --log-level=3";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

} // namespace

std::unique_ptr<QApplication> startApplication(int& argc, char** argv) {
    if (!debugOutputWanted())
        quietToolkitMessages(); // before the application object, which talks as it starts
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    return app;
}

} // namespace platform::qt
