// The default skin: background face, navigation bar sheets and the window mask.
#pragma once

#include <QImage>

namespace gen {

struct Skin {
    QImage background; // 940 x 715
    QImage leftNav;    // 470 x 220: normal, hover, selected, alert columns at x 0, 117, 235, 354
    QImage topNav;     // 406 x 60: normal, hover, selected rows of 20
    QImage mask;       // 940 x 715, white outside the window, black inside
};

Skin DrawSkin();

// The opaque forecast picture for a condition code, drawn over the card it sits on.
QImage ConditionPicture(const QImage& background, int code);

} // namespace gen
