#pragma once

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <unistd.h>

// Qt's process-wide share context, which the web engine renders with; exported by Qt GUI but
// declared in no public header.
QOpenGLContext* qt_gl_global_share_context();
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace platform::qt {

// Call before the first web view of the process is made (header-only, so that any library of
// the program can call it without linking the backend). The application object deliberately
// starts without shared GL contexts: asking for them at start loads the GL drivers into every
// run, tray-only runs included (about 37 MiB here), while a web engine started without them
// crashes. So the context is made here, when the engine is about to be used.
inline void prepareWebEngine() {
    // The engine's sandbox refuses to run as root; anyone else keeps it.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qt_gl_global_share_context())
        return;
    // Qt warns that the attribute belongs before the application object; here that is the point,
    // so the warning is kept out of the log.
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& where, const QString& text) {
            if (!text.contains("AA_ShareOpenGLContexts") && previous)
                previous(type, where, text);
        });
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(previous);
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    // As Qt does at start-up: the context is installed even when it could not be created (no
    // GL at all, as offscreen); the engine then draws in software but needs the object.
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace platform::qt
