// Pictures for the close-prompt dialogs: where the temperature shows in the desktop's tray.
#pragma once

#include <QImage>

namespace gen {

QImage DrawTrayIllustration();     // bitmap 295, 320 x 72
QImage DrawOverflowIllustration(); // bitmap 5158, 240 x 160

} // namespace gen
