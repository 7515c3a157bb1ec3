#pragma once

#include <string>

namespace data {

// Condition codes up to this one are drawn without a file.
constexpr int kLastBuiltInCondition = 156;

// Where the icon of a forecast condition is kept: "Cond%03d.bmp" in the data folder; empty for
// codes up to kLastBuiltInCondition.
std::string ForecastIconPath(int code);

// Where the icon is fetched: "Cond%03d.bmp" under "/ForecastIsapi/ForecastIcons/" of the
// forecast image server `baseUrl` ("http://host[:port]").
std::string ForecastIconUrl(int code, const std::string& baseUrl);

} // namespace data
