#include "ui/drawing/Fonts.h"

namespace ui::drawing {

const platform::FontSpec& COrvexFont::spec() const {
    static const platform::FontSpec plain;
    return spec_ ? *spec_ : plain;
}

int CreateArialFont(COrvexFont& font, int points, int weight, bool underline) {
    if (font.created())
        return 1;
    if (points <= 0)
        return 0;
    font.attach(platform::FontSpec::fromPoints(points, weight, underline));
    return 1;
}

} // namespace ui::drawing
