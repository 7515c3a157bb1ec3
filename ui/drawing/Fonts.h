#pragma once

#include "platform/Canvas.h"

#include <optional>

namespace ui::drawing {

// A font slot of a drawing element: empty until its font was made.
class COrvexFont {
public:
    bool created() const { return spec_.has_value(); }
    // The font to draw with; an empty slot draws with the canvas's plain default.
    const platform::FontSpec& spec() const;
    void attach(const platform::FontSpec& spec) { spec_ = spec; }
    void reset() { spec_.reset(); }

private:
    std::optional<platform::FontSpec> spec_;
};

// Makes `font` an Arial of `points` at a fixed 96 dpi (pixel height = points × 96 / 72,
// rounded), the given weight (400 normal, 700 bold) and underline. A slot that already holds a
// font keeps it. Returns non-zero when the slot holds a font.
int CreateArialFont(COrvexFont& font, int points, int weight, bool underline = false);

} // namespace ui::drawing
