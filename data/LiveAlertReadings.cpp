#include "data/LiveAlertReadings.h"

namespace data {

AlertReadings ReadingsOf(const Observation& observation, int units) {
    AlertReadings readings;
    for (int i = 0; i < kAlertIndices; ++i)
        readings.values[static_cast<size_t>(i)] = observation.valueAt(i);
    readings.units = units;
    return readings;
}

} // namespace data
