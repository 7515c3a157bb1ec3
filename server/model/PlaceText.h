#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vederiv {

// Reply fields are short and "|"-separated: every text is cut to a byte limit without splitting
// a UTF-8 character, and a "|" inside becomes "/".
std::string fitField(std::string_view text, std::size_t limit);

// Cuts at the last word boundary that fits (or mid-word when the first word is already too
// long), dropping trailing separators.
std::string cutAtWord(std::string_view text, std::size_t limit);

// "New York (Manhattan), New York County, NY, US" → "New York (Manhattan), NY" when the whole
// does not fit: drops the country, then the middle parts, then a parenthesis, then cuts the
// first part, always keeping the state.
std::string shortenPlace(std::string_view description, std::size_t limit);

// The name before the state: "Phoenix, Phoenix Sky Harbor International Airport, AZ, United
// States" → "Phoenix, Phoenix Sky Harbor" for a limit of 30.
std::string stationName(std::string_view description, std::size_t limit);

} // namespace vederiv
