#pragma once

#include "data/CustomAlerts.h"
#include "data/WeatherDataLogger.h"

namespace data {

// The readings of the live object's latest observation as the custom alerts take them. The
// one place that knows how the observation holds its readings.
AlertReadings ReadingsOf(const CWeatherDataLogger& live);

} // namespace data
