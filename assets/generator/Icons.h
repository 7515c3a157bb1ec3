// Icons, cursors and the loading animation.
#pragma once

#include <QImage>

namespace gen {

// 32 x 32 with alpha: 128 program, 297 no temperature yet, 169/180/181/182 warning levels 1..4,
// 290 warning overlay, 300 forecast update, 303 custom alert.
QImage DrawIcon(int id);

// 32 x 32 with alpha: 170 pointing hand, 176 arrow with a busy ring.
QImage DrawCursor(int id);

// The loading animation: frames side by side in one strip.
QImage DrawAnimationStrip();

} // namespace gen
