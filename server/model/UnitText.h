#pragma once

#include <string>
#include <string_view>

namespace vederiv {

// The request's Units field: 0 = °F, mph, inches (and inHg); 1 = °C, km/h, mm (and hPa).
enum class Units { Imperial, Metric };

Units unitsFromField(std::string_view field); // "1" is metric, anything else imperial

// Readings as reply texts, converted from metric. No "-0" is ever written.
std::string temperatureText(double celsius, Units units);     // "72.4"
std::string speedText(double kmh, Units units);               // "7"
std::string rainText(double mm, Units units);                 // "0.12" in, "3.0" mm
std::string rainRateText(double mmPerHour, Units units);      // per hour, as rainText
std::string pressureText(double hpa, Units units);            // "30.02" inHg, "1016.6" hPa
std::string pressureRateText(double hpaPerHour, Units units); // "+0.02", "-0.6"
std::string distanceText(double km, Units units);             // "10.0" mi, "16.1" km
std::string heightText(double metres, Units units);           // "2300" ft, "700" m
std::string wholeText(double value);                          // "57"
std::string degreesText(double degrees);                      // "0" to "359"

} // namespace vederiv
