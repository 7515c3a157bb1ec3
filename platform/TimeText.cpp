#include "platform/TimeText.h"

#include <clocale>
#include <locale.h>

namespace platform {

std::string CLocaleTimeText(const char* format, const std::tm& t) {
    static const locale_t kC = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    char text[128];
    const std::size_t length = kC ? ::strftime_l(text, sizeof text, format, &t, kC) : 0;
    return std::string(text, length);
}

} // namespace platform
