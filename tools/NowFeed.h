#pragma once

#include "settings/CurrentReading.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tools {

// The texts nimbolt-now makes of the reading the program stored, for status bars.

enum class FeedClass { Normal, Warning, Stale, Offline };
const char* FeedClassName(FeedClass feedClass); // "normal", "warning", "stale", "offline"

// Offline when the program's last connection check failed; stale when the program stopped
// showing the reading as live, or when it is older than its refresh period and the margin the
// window allows; warning while warnings are in force.
FeedClass ClassOf(const settings::CurrentReading& reading, int64_t nowSeconds);

// A symbol for a condition text ("Partly Cloudy" → "⛅"); empty when none fits.
std::string ConditionGlyph(std::string_view condition);

constexpr const char* kDefaultFeedFormat = "{glyph} {temp}{unit}";

// `format` with its fields filled in: {temp} {unit} {glyph} {condition} {wind} {humidity}
// {place} {class} {time}. Other text is copied as it is.
std::string FeedText(std::string_view format, const settings::CurrentReading& reading,
                     int64_t nowSeconds);

// One line of JSON in the shape of a waybar custom module: "text", "tooltip", "class" and
// "alt" (the class again).
std::string FeedJsonObject(const std::string& text, const std::string& tooltip,
                           FeedClass feedClass);
// That object for a reading: the glyph and temperature, and a tooltip with the place, the wind
// and humidity, the forecast, the warnings and the reading's time.
std::string FeedJson(const settings::CurrentReading& reading, int64_t nowSeconds);

} // namespace tools
