#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace settings {

// Numbers in replies, settings and files are written the C way ("45.7") whatever the user's
// locale says, so they are read here without ever asking the locale.

// The leading decimal number of a text, as atof reads it in the C locale: blanks, an optional
// sign, digits with an optional fraction and exponent. Nothing when the text does not start
// with such a number (hexadecimal, "inf" and "nan" are not numbers here) or it is out of range.
// `used` receives how many characters the number took, blanks and sign included.
std::optional<double> LeadingDecimal(std::string_view text, size_t* used = nullptr);

// atof and atoll in the C locale: the leading number, 0 when there is none. The integer
// saturates at the ends of its range.
double DecimalOrZero(std::string_view text);
long long IntegerOrZero(std::string_view text);
int IntOrZero(std::string_view text); // clamped to int

// A reading rounded half away from zero, or cut toward zero, kept within a range far beyond
// any reading so that the int is always defined.
int RoundedWhole(double value);
int TruncatedWhole(double value);

} // namespace settings
