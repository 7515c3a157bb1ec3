#pragma once

#include "server/source/WeatherRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vederiv {

// Readers of the National Weather Service API's GeoJSON replies. Each takes the body as it came
// and never throws: what cannot be read is missing.

// "2024-01-01T12:51:00+00:00" (also "Z", fractions of a second) as seconds since 1970.
std::optional<std::int64_t> parseIsoTime(std::string_view text);

// An observation older than this is no longer shown as the current weather.
inline constexpr std::int64_t kStaleObservationSeconds = 90 * 60;

// /stations/{id}/observations/latest. Values come in whatever unit the reply names and are
// converted to metric; null, rejected (quality "X") and unknown units are missing. An
// observation older than kStaleObservationSeconds has no readings and says so.
LiveRecord readObservation(const std::string& body, std::int64_t now);

// /points/{lat},{lon}: the forecast grid, as the path of its daily forecast
// ("/gridpoints/OKX/33,37/forecast"); empty when the reply names none.
std::string readForecastPath(const std::string& body);

// /gridpoints/.../forecast: the next three days from the periods not yet over. A first period
// at night makes a day of its own with a low only.
ForecastRecord readForecast(const std::string& body, std::int64_t now);

// /alerts/active: actual alerts and updates in force at `now`, at most ten, mapped onto the
// program's warning types.
AlertsRecord readAlerts(const std::string& body, std::int64_t now);

// The program's condition picture for an API icon address
// (".../icons/land/night/tsra_sct,40/sct?size=medium"): -1 when unknown.
int conditionOfIcon(std::string_view iconUrl);

// The two condition lines of a forecast tile (24 and 18 characters), cut at words.
std::pair<std::string, std::string> conditionLines(std::string_view summary);

} // namespace vederiv
