// Writes every file of the program folder that the generator makes.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace gen {

// Draws and writes everything under dir (Local/ with the local pages, and res/); returns the
// relative names written, or an empty list with error set.
QStringList WriteAll(const QString& dir, QString& error);

// The program's icon for the desktop's icon theme: <dir>/<N>x<N>/apps/nimbolt.png per size.
constexpr int kThemeIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
QStringList WriteThemeIcons(const QString& dir, QString& error);

// One picture of the background, the navigation sheets, icons, cursors and forecast pictures,
// for looking at the set as a whole.
QImage ContactSheet();

} // namespace gen
