// nimbolt-assets: draws the program's skin, icons, cursors, forecast pictures and sounds into a
// program folder. Usage: nimbolt-assets <program folder> | --contact-sheet <file.png> |
// --theme-icons <folder> (the program's icon in the sizes of an icon theme)
#include "Outputs.h"
#include "Paint.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 ||
        ((args[1] == "--contact-sheet" || args[1] == "--theme-icons") && args.size() < 3)) {
        std::fprintf(stderr, "usage: nimbolt-assets <program folder> | --contact-sheet <png> | "
                             "--theme-icons <folder>\n");
        return 2;
    }
    if (!gen::RegisterFonts()) {
        std::fprintf(stderr, "nimbolt-assets: Liberation Sans is not installed\n");
        return 1;
    }
    if (args[1] == "--contact-sheet")
        return gen::ContactSheet().save(args[2]) ? 0 : 1;
    QString error;
    const bool themeIcons = args[1] == "--theme-icons";
    const QString dir = themeIcons ? args[2] : args[1];
    const QStringList written =
        themeIcons ? gen::WriteThemeIcons(dir, error) : gen::WriteAll(dir, error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "nimbolt-assets: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("nimbolt-assets: %lld files in %s\n", static_cast<long long>(written.size()),
                qPrintable(dir));
    return 0;
}
