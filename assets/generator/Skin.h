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

// What tells one skin from another: the body's colours and the roundness of its corners.
struct SkinLook {
    QColor top, middle, bottom; // the body's gradient
    int radius;                 // corner radius of the window's shape
    QColor accent;              // logos
};
SkinLook DefaultLook();
SkinLook DuskLook(); // the reference service's alternative skin: warm dusk, round corners

Skin DrawSkin(const SkinLook& look = DefaultLook());

// The logos a design names: brand (91 x 34) and affiliate (101 x 95).
QImage DrawBrandLogo(const SkinLook& look);
QImage DrawAffiliateLogo(const SkinLook& look);

// The opaque forecast picture for a condition code, drawn over the card it sits on.
QImage ConditionPicture(const QImage& background, int code);

} // namespace gen
