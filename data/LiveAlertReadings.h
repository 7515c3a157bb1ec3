#pragma once

#include "data/CustomAlerts.h"
#include "data/Observation.h"

namespace data {

// The readings of the latest observation as the custom alerts take them, by position, in the
// units the observation was asked in.
AlertReadings ReadingsOf(const Observation& observation, int units);

} // namespace data
