#pragma once

#include "server/source/WeatherSource.h"

#include <memory>

namespace vederiv {

// The source with places the directory does not know (Place::zipUnknown) answered without
// weather: an observation and wind samples without readings (it says why), a forecast that says
// the code is not known and no warnings. Everything else goes to `known`.
std::unique_ptr<WeatherSource> makeUnknownPlacesSource(std::unique_ptr<WeatherSource> known);

// What an unknown place's observation and forecast say.
inline constexpr const char* kUnknownPlaceProblem = "No weather for this ZIP code";
inline constexpr const char* kUnknownPlaceForecast = "Unknown ZIP code";

} // namespace vederiv
