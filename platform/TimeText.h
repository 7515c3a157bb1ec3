#pragma once

#include <ctime>
#include <string>

namespace platform {

// `t` formatted with strftime's `format` as the C locale writes it ("03:27:43 PM"), whatever
// locale the user runs the program in: some locales have no AM/PM, so "%p" would vanish.
// Empty when the text does not fit 127 characters.
std::string CLocaleTimeText(const char* format, const std::tm& t);

} // namespace platform
