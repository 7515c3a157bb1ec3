#include "settings/Numbers.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace settings {

namespace {

bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips blanks and one sign; returns whether the number is negative.
bool skipBlanksAndSign(std::string_view text, size_t& at) {
    while (at < text.size() && isBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    return negative;
}

} // namespace

std::optional<double> LeadingDecimal(std::string_view text, size_t* used) {
    size_t at = 0;
    const bool negative = skipBlanksAndSign(text, at);
    // A digit, or a point followed by one: from_chars would take "inf" and "nan" too.
    const bool startsNumber =
        at < text.size() &&
        (isDigit(text[at]) || (text[at] == '.' && at + 1 < text.size() && isDigit(text[at + 1])));
    if (!startsNumber)
        return std::nullopt;
    double value = 0;
    const char* first = text.data() + at;
    const auto [end, error] =
        std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    if (used)
        *used = static_cast<size_t>(end - text.data());
    return negative ? -value : value;
}

double DecimalOrZero(std::string_view text) {
    return LeadingDecimal(text).value_or(0.0);
}

long long IntegerOrZero(std::string_view text) {
    size_t at = 0;
    const bool negative = skipBlanksAndSign(text, at);
    unsigned long long magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data() + at, text.data() + text.size(), magnitude);
    (void)end;
    if (error == std::errc::invalid_argument)
        return 0;
    if (error == std::errc::result_out_of_range)
        return negative ? LLONG_MIN : LLONG_MAX;
    if (negative)
        return magnitude > static_cast<unsigned long long>(LLONG_MAX)
                   ? LLONG_MIN
                   : -static_cast<long long>(magnitude);
    return magnitude > static_cast<unsigned long long>(LLONG_MAX)
               ? LLONG_MAX
               : static_cast<long long>(magnitude);
}

int IntOrZero(std::string_view text) {
    return static_cast<int>(std::clamp<long long>(IntegerOrZero(text), INT_MIN, INT_MAX));
}

namespace {
constexpr double kWholeLimit = 1e6;
}

int RoundedWhole(double value) {
    return static_cast<int>(std::round(std::clamp(value, -kWholeLimit, kWholeLimit)));
}

int TruncatedWhole(double value) {
    return static_cast<int>(std::trunc(std::clamp(value, -kWholeLimit, kWholeLimit)));
}

} // namespace settings
