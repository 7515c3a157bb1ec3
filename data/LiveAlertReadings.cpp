#include "data/LiveAlertReadings.h"

#include "settings/ProcessValues.h"

namespace data {

AlertReadings ReadingsOf(const Observation& observation) {
    AlertReadings readings;
    for (int i = 0; i < kAlertIndices; ++i)
        readings.values[static_cast<size_t>(i)] = observation.valueAt(i);
    readings.units = settings::Process().units.load();
    return readings;
}

} // namespace data
