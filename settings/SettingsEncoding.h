#pragma once

#include <string>
#include <string_view>

namespace settings {

// The reversible form in which string settings are stored: a check character, two key
// digits taken from the local minute and second, the transformed text and a last key digit.
// Bytes of 128 and above and control codes pass through unchanged except for reordering.
bool EncodeSettingValue(std::string_view text, std::string& out, int minute, int second);
bool DecodeSettingValue(std::string& out, std::string_view encoded);

} // namespace settings
