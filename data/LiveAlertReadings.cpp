#include "data/LiveAlertReadings.h"

#include "settings/ProcessValues.h"

namespace data {

AlertReadings ReadingsOf(const CWeatherDataLogger& live) {
    AlertReadings readings;
    for (size_t i = 0; i < readings.values.size() && i < live.texts.numbers.size(); ++i)
        readings.values[i] = live.texts.numbers[i];
    readings.units = app::Process().units.load();
    return readings;
}

} // namespace data
