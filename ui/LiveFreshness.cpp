#include "ui/LiveFreshness.h"

#include <algorithm>

namespace ui {

int64_t LiveFreshness::DueInMs(int64_t nowMs, int64_t periodMs) const {
    return std::max<int64_t>(lastMs_ + std::max<int64_t>(periodMs, 0) + kMarginMs - nowMs, 0);
}

} // namespace ui
