#include "platform/qt/WebPaneLoader.h"

#include "platform/qt/WebEngineSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace platform::qt {

namespace {

WebPaneFactory* factory = nullptr;
bool tried = false;
std::string error;

QStringList candidates() {
    QStringList list;
    // A library named explicitly is the only one tried.
    const QString explicitPath = qEnvironmentVariable("NIMBOLT_WEB_PANES_LIBRARY");
    if (!explicitPath.isEmpty())
        return {explicitPath};
    const QString appDir = QCoreApplication::applicationDirPath();
    for (const char* sub : {".", "../lib", "../lib/nimbolt"})
        list << QDir(appDir).filePath(QString(sub) + "/" + kWebPaneLibraryName);
    list << kWebPaneLibraryName; // the loader's own search path
    return list;
}

} // namespace

WebPaneFactory* webPaneFactory() {
    if (tried)
        return factory;
    tried = true;
    if (qEnvironmentVariable("NIMBOLT_NO_WEB_ENGINE") == "1") {
        error = "the web engine is switched off (NIMBOLT_NO_WEB_ENGINE=1)";
        return nullptr;
    }
    prepareWebEngine();
    for (const QString& path : candidates()) {
        if (path.contains('/') && !QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        if (!library.load()) {
            error = library.errorString().toStdString();
            continue;
        }
        // The library stays loaded for the rest of the process.
        auto entry = reinterpret_cast<WebPaneEntry>(library.resolve(kWebPaneEntryName));
        if (!entry) {
            error = "no entry point in " + path.toStdString();
            continue;
        }
        factory = entry();
        if (factory)
            return factory;
    }
    if (error.empty())
        error = std::string(kWebPaneLibraryName) + " not found";
    return nullptr;
}

std::string lastWebPaneError() {
    return error;
}
bool webPanesAvailable() {
    if (qEnvironmentVariable("NIMBOLT_NO_WEB_ENGINE") == "1")
        return false;
    return !tried || factory != nullptr;
}

bool webPanesLoaded() {
    return factory != nullptr;
}

void watchForForeignWebEngine() {
    static bool installed = false;
    static QtMessageHandler previous = nullptr;
    if (installed)
        return;
    installed = true;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& where, const QString& text) {
            if (text.startsWith("Qt WebEngine seems to be initialized from a plugin")) {
                prepareWebEngine();
                return;
            }
            if (text.contains("AA_ShareOpenGLContexts"))
                return;   // the late attribute is deliberate (WebEngineSetup.h)
            if (previous) // Qt's own output unless someone installed a handler before
                previous(type, where, text);
        });
}

} // namespace platform::qt
